#pragma once
// Small text helpers for translated texts, which are UTF-8.
#include <stdexcept>
#include <string>
#include <vector>

namespace slidecoop {

// Fills "{0}", "{1}", ... with args; "{{" and "}}" stand for single braces.
// A placeholder without an argument or a stray brace throws std::invalid_argument.
std::string FormatText(const std::string& format, const std::vector<std::string>& args);

// Upper case for the letters of our languages (Latin with its accents,
// Cyrillic); everything else, including malformed bytes, is kept as it is.
std::string ToUpperText(const std::string& utf8);

// Removes white space (ASCII and the Unicode spaces) from both ends.
std::string TrimText(const std::string& utf8);

}  // namespace slidecoop

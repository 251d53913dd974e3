#pragma once
// A whole file's bytes, for tests that read back what a program wrote ("" when
// it cannot be read).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace slidecoop::testing {

inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace slidecoop::testing

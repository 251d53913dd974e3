#pragma once
// JSON as text for every file and output the game and its tools write. Bytes
// that are not UTF-8 (a file name, a translation saved in another encoding)
// come out as U+FFFD replacement characters instead of ending the program.
#include <string>

namespace slidecoop::platform {

template <class Json>
std::string JsonText(const Json& json, int indent = -1) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace slidecoop::platform

#pragma once
// Numbers on the command line, checked before the command-line library turns
// them into values: a whole number must be one and fit (2^64 or -1 for a
// count would otherwise come through as the largest count), a fraction must
// be finite (nan slips past every range check). Shared by slidecoop and
// levelkit.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <string>

namespace slidecoop::app {

inline CLI::Validator WholeNumber(bool unsignedOnly) {
    return CLI::Validator(
        [unsignedOnly](std::string& s) -> std::string {
            const char* end = s.data() + s.size();
            std::from_chars_result r{};
            if (unsignedOnly) {
                unsigned long long v = 0;
                r = std::from_chars(s.data(), end, v);
            } else {
                long long v = 0;
                r = std::from_chars(s.data(), end, v);
            }
            if (r.ec == std::errc::result_out_of_range) return "out of range";
            if (s.empty() || r.ec != std::errc() || r.ptr != end)
                return unsignedOnly ? "not a whole number of 0 or more" : "not a whole number";
            return "";
        },
        "");
}

inline CLI::Validator FiniteNumber() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            double v = 0;
            const char* end = s.data() + s.size();
            const auto r = std::from_chars(s.data(), end, v);
            if (r.ec == std::errc::result_out_of_range) return "out of range";
            if (s.empty() || r.ec != std::errc() || r.ptr != end) return "not a number";
            if (!std::isfinite(v)) return "not a finite number";
            return "";
        },
        "");
}

// Puts the checks on every number option of the app and its subcommands.
inline void CheckNumberOptions(CLI::App& cli) {
    for (CLI::Option* option : cli.get_options()) {
        // The type's name, before the descriptions of checks already added ("FLOAT:FLOAT in [0 - 600]").
        const std::string name = option->get_type_name(), type = name.substr(0, name.find(':'));
        if (type == "UINT")
            option->check(WholeNumber(true));
        else if (type == "INT")
            option->check(WholeNumber(false));
        else if (type == "FLOAT")
            option->check(FiniteNumber());
    }
    for (CLI::App* sub : cli.get_subcommands([](CLI::App*) { return true; })) CheckNumberOptions(*sub);
}

}  // namespace slidecoop::app

#pragma once
// The built `levelkit` run as a script runs it: its exit status, and what it
// printed on both streams.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Files.h"

namespace slidecoop::levelkit {

// The level records these tests hand the tool.
inline const std::string kFixtures = std::string(SLIDECOOP_TEST_FIXTURES) + "/levelkit";

class ToolCommand : public ::testing::Test {
protected:
    static std::string Tool() { return std::string(SLIDECOOP_BUILD_DIR) + "/levelkit"; }
    // Exit status of `levelkit ARGS`, -1 when it did not exit; what it printed
    // goes to *out when asked for.
    int Run(const std::string& args, std::string* out = nullptr) {
        // One file per test process: the tests run side by side.
        const std::string file = ::testing::TempDir() + "/levelkit-out-" + std::to_string(getpid()) + ".txt";
        const int status = std::system(("'" + Tool() + "' " + args + " > '" + file + "' 2>&1").c_str());
        if (out) *out = slidecoop::testing::FileBytes(file);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void SetUp() override {
        if (!std::filesystem::exists(Tool())) GTEST_SKIP() << "levelkit is not built";
    }
};

}  // namespace slidecoop::levelkit

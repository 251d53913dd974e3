// The level tool's written files: checked before the work, written whole.
#include <filesystem>
#include <system_error>

#include "app/levelkit/Commands.h"
#include "platform/Files.h"

namespace slidecoop::levelkit {

void CheckOutput(const std::string& option, const std::string& path) {
    // An empty name is refused here, so callers that take it to mean stdout must skip this call.
    if (path.empty()) Fail(kBadInput, option + ": a file name is needed");
    if (const std::string problem = platform::OutputProblem(path); !problem.empty())
        Fail(kBadInput, option + ": " + problem);
}

void WriteOutput(const std::string& path, const std::string& text) {
    const std::filesystem::path file(path);
    std::error_code ec;
    // A bare file name has no parent, and there is no folder to make. With ec passed, neither call
    // throws.
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        // Reflects create_directories alone, which clears ec on success.
        if (ec) Fail(kCheckFailed, "cannot make the folder " + file.parent_path().string() + ": " + ec.message());
    }
    if (const std::string problem = platform::WriteFileAtomically(file, text); !problem.empty())
        Fail(kCheckFailed, problem);
}

}  // namespace slidecoop::levelkit

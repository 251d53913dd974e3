// levelkit: tools for Slide Coop's level records.
#include <iostream>

#include "app/NumberOptions.h"
#include "app/levelkit/Commands.h"
#include "platform/Files.h"

namespace {

using namespace slidecoop::levelkit;

int Run(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::RuntimeError& e) {
        // A command's own failure: its reason, and its exit status.
        if (std::string(e.what()) != "Runtime error") std::cerr << "levelkit: " << e.what() << "\n";
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        std::cerr << "levelkit: " << e.what() << " (see levelkit --help)\n";
        return kBadInput;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tools for Slide Coop's level records"};
    app.name("levelkit");
    app.require_subcommand(1);
    AddShowCommand(app);
    AddSolveCommand(app);
    AddHintCommand(app);
    AddVerifyCommand(app);
    AddGenerateCommand(app);
    AddPlayCommand(app);
    AddAnalyzeCommand(app);
    AddCodeCommands(app);
    slidecoop::app::CheckNumberOptions(app);

    const int status = Run(app, argc, argv);
    // What went to the standard output must have arrived (a full disk, a closed pipe).
    if (!slidecoop::platform::StandardOutputWritten()) {
        std::cerr << "levelkit: write error\n";
        return kCheckFailed;
    }
    return status;
}

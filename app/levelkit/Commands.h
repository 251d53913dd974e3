#pragma once
// The level tool's commands. Each command file adds its subcommand to the
// app; a command that fails throws Fail's error, which main turns into the
// one-line reason on stderr and the exit status.
#include <CLI/CLI.hpp>
#include <string>

namespace slidecoop::levelkit {

constexpr int kCheckFailed = 1;  // the command ran and its check did not hold
constexpr int kBadInput = 2;     // bad usage or input that cannot be read

[[noreturn]] inline void Fail(int exitCode, const std::string& reason) { throw CLI::RuntimeError(reason, exitCode); }

// Every file a command writes. CheckOutput, before the work: a path that
// cannot take a file (a folder, a FIFO, a device, below a file) fails with
// bad usage. WriteOutput: the missing folders are made, the text replaces the
// file whole (platform::WriteFileAtomically) or the command fails (exit 1)
// with one line, the old file as it was.
void CheckOutput(const std::string& option, const std::string& path);
void WriteOutput(const std::string& path, const std::string& text);

void AddShowCommand(CLI::App& app);
void AddSolveCommand(CLI::App& app);
void AddVerifyCommand(CLI::App& app);
void AddGenerateCommand(CLI::App& app);
void AddPlayCommand(CLI::App& app);
void AddAnalyzeCommand(CLI::App& app);
void AddHintCommand(CLI::App& app);
// code and decode (share codes), daily (today's board).
void AddCodeCommands(CLI::App& app);

}  // namespace slidecoop::levelkit

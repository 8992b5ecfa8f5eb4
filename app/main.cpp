// Entry point: the command line is answered before any window system is touched,
// so --help, --version and the silent mode work without a display.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "engine/BatchCommand.h"
#include "engine/CommandLine.h"
#include "engine/Conversion.h"
#include "engine/SilentMode.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const vm::Command command = vm::ParseCommandLine(args);
    switch (command.Kind) {
        case vm::CommandKind::Help:
            std::fputs(vm::HelpText().c_str(), stdout);
            return 0;
        case vm::CommandKind::Version:
            std::fputs(vm::VersionText().c_str(), stdout);
            return 0;
        case vm::CommandKind::Silent:
            // No QApplication exists in the silent mode: it needs no display.
            try {
                return vm::RunSilentMode(command.Arguments, vm::DefaultSilentEnvironment(),
                                         std::cerr);
            } catch (const vm::ConversionError& e) {  // VELLUMAIRE_SEED
                std::cerr << "vellumaire: " << e.what() << "\n";
                return vm::kExitBadArgument;
            } catch (const std::exception& e) {
                std::cerr << "vellumaire: " << e.what() << "\n";
                return vm::kExitDrawingFailed;
            }
        case vm::CommandKind::Batch:
            // Headless too, and its workers never meet the window system.
            try {
                const std::vector<std::string> rest(command.Arguments.begin() + 1,
                                                    command.Arguments.end());
                return vm::RunBatchCommand(rest, std::cout, std::cerr, ::isatty(STDERR_FILENO));
            } catch (const std::exception& e) {
                std::cerr << "vellumaire batch: " << e.what() << "\n";
                return vm::kBatchExitSomeFailed;
            }
        default:
            break;
    }
    // The windows take their seed at the first idle moment; a mistyped one is refused now.
    try {
        vm::SeedFromEnvironment();
    } catch (const vm::ConversionError& e) {
        std::cerr << "vellumaire: " << e.what() << "\n";
        return vm::kExitBadArgument;
    }
    return vm::RunWindowProgram(argc, argv, command);
}

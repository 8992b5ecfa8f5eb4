#pragma once
// The program's command line: what the arguments ask for, and the texts of
// --help and --version.
#include <string>
#include <vector>

namespace vm {

enum class CommandKind { StartApplication, Help, Version, Silent, OpenFile };

struct Command {
    CommandKind Kind = CommandKind::StartApplication;
    std::vector<std::string> Arguments;  // every argument after the program name
};

Command ParseCommandLine(const std::vector<std::string>& args);

std::string HelpText();
std::string VersionText();

}  // namespace vm

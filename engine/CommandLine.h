#pragma once
// The program's command line: what the first argument asks for, and the texts
// of --help and --version.
#include <string>
#include <string_view>
#include <vector>

namespace vm {

enum class CommandKind {
    StartApplication,  // no argument, or one that is not recognised
    Help,              // --help or -h
    Version,           // --version
    Silent,            // exactly "-silent"
    Batch,             // exactly "batch": the headless batch conversion
    Download,          // begins with "http://" or "https://" in any mix of capitals
    OpenImage,         // ".jpg", ".jpeg", ".bmp", ".png" or ".gif" in any mix of capitals
    LoadParameters,    // ".vmp" in any mix of capitals
};

struct Command {
    CommandKind Kind = CommandKind::StartApplication;
    std::vector<std::string> Arguments;  // every argument after the program name
    // The argument 1 that names what to open (empty for the other kinds).
    std::string Target() const;
};

Command ParseCommandLine(const std::vector<std::string>& args);

std::string HelpText();
std::string VersionText();

}  // namespace vm

#include "engine/CommandLine.h"

namespace vm {

Command ParseCommandLine(const std::vector<std::string>& args) {
    Command command;
    command.Arguments = args;
    if (args.empty()) return command;
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        command.Kind = CommandKind::Help;
    } else if (first == "--version") {
        command.Kind = CommandKind::Version;
    } else if (first == "-silent") {
        command.Kind = CommandKind::Silent;
    } else {
        command.Kind = CommandKind::OpenFile;
    }
    return command;
}

std::string HelpText() {
    return "Usage: vellumaire [FILE | --help | --version]\n"
           "       vellumaire -silent INPUT OUTPUT STYLE [SLOT1 SLOT2 SLOT3 SLOT4 SLOT5\n"
           "                  SOFTEN TEXTURE TEXTURE_STRENGTH]\n"
           "\n"
           "Turns photographs into drawings and paintings.\n"
           "\n"
           "  FILE          a picture (JPEG, PNG, BMP, GIF) or a .vmp parameter file to open\n"
           "  --help        show this text and exit\n"
           "  --version     show the version and exit\n";
}

std::string VersionText() {
    return std::string("Vellumaire ") + VELLUMAIRE_VERSION + "\n";
}

}  // namespace vm

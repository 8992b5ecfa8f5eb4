/*
 * Decides what the program was asked to do from its first argument alone, and supplies the texts
 * of --help and --version. ParseCommandLine keeps every argument in the Command and picks its
 * kind. Target then hands back that first argument for the kinds that name something to download,
 * open or load. Later arguments are left to whatever handles the chosen kind.
 */
#include "engine/CommandLine.h"

#include "core/codecs/ImageCodecs.h"
#include "engine/PictureDownload.h"

namespace vm {

// ParseCommandLine sets these three kinds only when the first argument is non-empty, so front()
// always has an element for them; every other kind gives an empty string.
std::string Command::Target() const {
    switch (Kind) {
        case CommandKind::Download:
        case CommandKind::OpenImage:
        case CommandKind::LoadParameters:
            return Arguments.front();
        default:
            return {};
    }
}

Command ParseCommandLine(const std::vector<std::string>& args) {
    Command command;
    command.Arguments = args;
    // No arguments, or an empty first one, leave the kind at StartApplication; the arguments are
    // stored either way.
    if (args.empty() || args[0].empty()) return command;
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        command.Kind = CommandKind::Help;
    } else if (first == "--version") {
        command.Kind = CommandKind::Version;
    } else if (first == "batch") {
        command.Kind = CommandKind::Batch;
    } else if (first == "-silent") {  // exactly: "-SILENT" is a file name like any other
        command.Kind = CommandKind::Silent;
    } else if (IsDownloadAddress(first)) {
        command.Kind = CommandKind::Download;
    } else {
        // The picture test comes before the parameter-file test; a name matching neither stays
        // StartApplication, with its arguments still kept.
        if (LoadImageFileFormat(first)) {
            command.Kind = CommandKind::OpenImage;
        } else if (LowerExtension(first) == ".vmp") {
            command.Kind = CommandKind::LoadParameters;
        }
    }
    return command;
}

// One fixed text; the silent-mode rows number the arguments from 2, counting the -silent word
// itself as argument 1.
std::string HelpText() {
    return "Usage: vellumaire [PICTURE | PARAMETERS.vmp | http(s)://ADDRESS]\n"
           "       vellumaire -silent INPUT OUTPUT STYLE [S1 S2 S3 S4 S5 SOFTEN FRAME TEXTURE "
           "TEXTURE_NUMBER]\n"
           "       vellumaire batch -o FOLDER (--style N | --script FILE.vms) [OPTIONS] "
           "INPUT...\n"
           "       vellumaire --help | --version\n"
           "\n"
           "Turns photographs into drawings and paintings.\n"
           "\n"
           "  PICTURE         a .jpg, .jpeg, .png, .bmp or .gif file to open as the source\n"
           "  PARAMETERS.vmp  a parameter file to load\n"
           "  http://ADDRESS  a picture to download as the source (https:// too)\n"
           "\n"
           "Silent mode (no window, no display needed; arguments by position, \"\" for none):\n"
           "  2  INPUT           the picture to draw (.jpg, .jpeg, .png, .bmp or .gif); empty:\n"
           "                     the built-in start-up picture\n"
           "  3  OUTPUT          the JPEG to write (quality 95); \".jpg\" is appended unless\n"
           "                     the name ends in exactly \".jpg\"; empty: nothing is written\n"
           "  4  STYLE           style number n: style code n - 1 (1..29); others write the\n"
           "                     input as loaded and say so\n"
           "  5  S1              position of slider 1 (TrackBar1)\n"
           "  6  S2              position of slider 2 (TrackBar2)\n"
           "  7  S3              position of slider 3 (TrackBar5)\n"
           "  8  S4              position of slider 4 (TrackBar3)\n"
           "  9  S5              position of slider 5 (TrackBar4)\n"
           "  10 SOFTEN          \"y\" ticks \"Soften edges\"; anything else leaves it off\n"
           "  11 FRAME           \"y\" ticks \"Add a frame\"\n"
           "  12 TEXTURE         \"y\" ticks \"Texture\"\n"
           "  13 TEXTURE_NUMBER  texture number n (1..10)\n"
           "Arguments 4 to 9 and 13 are decimal integers.\n"
           "Exit codes: 0 done; 1 no display for the windows (use -silent); 2 an argument or\n"
           "VELLUMAIRE_SEED is not a decimal number in range; 3 the input cannot be read\n"
           "(missing, not a picture file, or a kind the program does not read); 4 the\n"
           "output cannot be written; 5 the drawing failed. Nothing is written on failure.\n"
           "\n"
           "Set VELLUMAIRE_SEED to a decimal number (0..4294967295) to make a run repeatable.\n"
           "\n"
           "Batch conversion: see 'vellumaire batch --help'.\n"
           "\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n";
}

// The program name, the VELLUMAIRE_VERSION macro and a newline.
std::string VersionText() {
    return std::string("Vellumaire ") + VELLUMAIRE_VERSION + "\n";
}

}  // namespace vm

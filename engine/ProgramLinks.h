#pragma once
// The web addresses the program may open or fetch: the online help, the
// donation page, the published version file and the download page. They are
// settings, stored with the others in the settings file; an empty address
// disables the command that would use it.
#include <string>

namespace vm {

struct ProgramLinks {
    // Page opened by "Online help"; empty means the help page shipped with the
    // program (or, when none is installed, a disabled command).
    std::string HelpAddress;
    // Page opened by "Donation"; empty disables the command.
    std::string DonationAddress;
    // Text file holding the latest published version; empty means no check.
    std::string VersionFileAddress;
    // Page offered when a newer version exists.
    std::string DownloadPageAddress;
};

}  // namespace vm

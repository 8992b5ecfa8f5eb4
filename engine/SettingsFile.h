#pragma once
// The settings file "Vellumaire.ini": 39 fixed lines in eight bracketed sections, one
// value a line, known by its position, lines ended by CR LF, texts in UTF-8. After line
// 39 an optional "[Links]" section holds the four web addresses of ProgramLinks.
//
// Reading is forgiving: a first line other than "[Skin number]" reads nothing; a header
// that does not match, a line that is not a decimal number where one is expected, or the
// end of the file stops the reading, and what was read before stays. Values go through
// the limits of the controls that show them. Writing replaces the whole file through a
// temporary file, so a crash never leaves it half-written.
#include <string>
#include <string_view>

#include "engine/DrawingParameters.h"
#include "engine/ProgramLinks.h"
#include "engine/ProgramSettings.h"

namespace vm {

inline constexpr const char* kSettingsFileName = "Vellumaire.ini";
inline constexpr int kSettingsFileLines = 39;
// The largest font size in points the settings file gives the add-text font.
inline constexpr int kMaxTextFontSize = 512;

// Everything the settings file stores, where it lives.
struct SettingsModel {
    ProgramSettings& Program;
    FinishingSettings& Finishing;  // frame, text and texture settings, "Add a frame"
    ProgramLinks& Links;
};

// The 39 lines and the "[Links]" section.
std::string FormatSettingsText(const ProgramSettings& program, const FinishingSettings& finishing,
                               const ProgramLinks& links);

enum class SettingsReadEnd {
    NoFile,          // no file, or one that cannot be read (a folder, no permission)
    FirstLineWrong,  // line 1 is not "[Skin number]": nothing was read
    HeaderWrong,     // a later header did not match
    BadNumber,       // a line that should hold a decimal number did not
    EndOfFile,       // the file ended before line 39
    Complete,        // all 39 lines (and "[Links]" when present)
};

struct SettingsReadResult {
    SettingsReadEnd End = SettingsReadEnd::NoFile;
    // The line where the reading stopped (1-based), or the number of lines read.
    int Line = 0;
};

// The start values the settings file's values replace: the Obsidian style, the update
// check on, frame style 1 in black and white, texture and text values -1.
void SetSettingsStartValues(const SettingsModel& model);

// Reads a file's text into the model (the start values are not set first).
SettingsReadResult ReadSettingsText(std::string_view text, const SettingsModel& model);

// Sets the start values and reads the file at path when it is a readable file. Never
// throws: a missing, unreadable or damaged file leaves the start values and what could
// be read.
SettingsReadResult LoadSettingsFile(const std::string& path, const SettingsModel& model);

// Writes the whole file (creating its folder when needed); false when it could not be
// written, which the program does not report.
bool SaveSettingsFile(const std::string& path, const ProgramSettings& program,
                      const FinishingSettings& finishing, const ProgramLinks& links);

// Where the settings file lives: in the program's folder when the user may write there,
// otherwise in $XDG_CONFIG_HOME/vellumaire (~/.config/vellumaire when the variable is
// unset or not an absolute path). Empty when neither can be named.
std::string SettingsFilePath(const std::string& programFolder);

}  // namespace vm

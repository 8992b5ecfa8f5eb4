#pragma once
// Parameter files (.vmp): for each StyleCode a bracketed number line and its five
// values, then the selected row; 175 lines ended by CR LF.
#include <string>
#include <string_view>

#include "engine/DrawingParameters.h"

namespace vm {

inline constexpr int kParameterFileLines = kStyleCount * 6 + 1;  // 175

// The file's text for the current parameters and the selected row.
std::string FormatParameterFile(const DrawingParameters& parameters);

// Reads a file's text into the parameters as "Load parameters" does: every value as
// read (not clamped), then the selected row, then the style re-selected. A read past
// the last line gives the line before again ("0" when nothing was read).
// A line that is not a decimal integer ends the reading with a ConversionError naming
// the text: the values read before it stay, the rest and the selected row stay as they
// were. A selected row outside 0..34 is an IndexError; the values read stay. In both
// error cases the previous row is re-selected so the stored values and sliders agree.
// The messages name the line, show at most 80 characters of its text (unprintable bytes
// as \xNN) and say what was kept: 'line 14: "12x" is not a decimal integer; the values
// before that line were loaded, the others and the selected style were kept'.
void ReadParameterText(std::string_view text, DrawingParameters& parameters);

// The file versions. A missing file is a FileError "File not found" and changes
// nothing; the errors of reading put the file's name before the line. Writing replaces an existing
// file through a temporary file and a rename.
void LoadParameterFile(const std::string& path, DrawingParameters& parameters);
void SaveParameterFile(const std::string& path, const DrawingParameters& parameters);

// The save-name rule: ".vmp" is appended unless the last four characters are exactly
// ".vmp" (case-sensitive, so "a.VMP" becomes "a.VMP.vmp").
std::string ParameterFileSaveName(std::string_view chosen);

}  // namespace vm

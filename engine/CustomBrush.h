#pragma once
// The custom brush of the brushstroke paintings: the rules of "Load custom brush"
// and "Reset brush" without the window. The window asks for a file, calls
// LoadCustomBrush (and shows the error's text when it raises one) and re-arms the
// preview when the brush changed.
#include <string>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// The largest side of the brush square: the raster model's row-table limit. A picture
// whose square would be larger is refused rather than scaled.
inline constexpr int kMaxCustomBrushSide = kMaxRowTable;

// The brush square made from a picture: S = max(width, height) x 142 div 100, white, with
// the picture drawn at ((S - width) div 2, (S - height) div 2). ImageLimitError for an
// empty picture or a square beyond kMaxCustomBrushSide.
Bitmap24 MakeCustomBrush(const Bitmap24& picture);

// "Load custom brush" with a chosen file: decoded by its extension in lower case
// (".jpg" or ".jpeg" as JPEG, ".png" as PNG, anything else as BMP), made into the brush
// square, then the brush becomes it and UseCustomBrush is set. A file that cannot be
// read or decoded (FileError) or a picture the square refuses (ImageLimitError) leaves
// the brush state exactly as it was.
void LoadCustomBrush(BrushState& brush, const std::string& path);

// "Reset brush": the stock tips again. True when UseCustomBrush was set (the window
// then re-arms the preview); the picture is kept, as the program keeps it.
bool ResetCustomBrush(BrushState& brush);

}  // namespace vm

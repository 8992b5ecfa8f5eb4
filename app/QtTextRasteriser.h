#pragma once
// Glyphs for the text step from the desktop's fonts: QPainter on a QImage with the
// chosen QFont, unsmoothed, so that WriteAntiAlias's supersampling alone smooths
// the text.
#include <QFont>

#include "engine/TextOverlay.h"

namespace vm {

// The QFont of a text font: its family when the desktop has it, otherwise the
// application's default font; the size in points at 96 dots per inch, as pixels.
QFont MakeTextQFont(const TextFont& font);

class QtTextRasteriser final : public TextRasteriser {
  public:
    TextExtent Measure(const TextFont& font, std::string_view text) const override;
    void Draw(Bitmap24& image, const TextFont& font, int x, int y, std::string_view text,
              Rgb colour) const override;
};

}  // namespace vm

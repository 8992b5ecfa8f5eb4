#pragma once
// One line of text written onto the result: the 2 x 2 supersampled routine
// WriteAntiAlias, the nine preset positions of SetPos, and the text step of a
// drawing run. Glyphs come from a TextRasteriser, which the window program
// implements with the desktop's fonts; everything else is plain pixel work.
#include <string>
#include <string_view>

#include "core/Bitmap24.h"
#include "engine/DrawingRun.h"
#include "engine/TextSettings.h"

namespace vm {

class DrawingParameters;
class WorkingImages;

struct TextExtent {
    int Width = 0, Height = 0;
    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// Draws text with a font. Implementations fall back to the desktop's default font
// when the font's name is empty or unknown.
class TextRasteriser {
  public:
    virtual ~TextRasteriser() = default;
    // The width (advance) and height (ascent + descent) of the text in pixels.
    virtual TextExtent Measure(const TextFont& font, std::string_view text) const = 0;
    // Writes the text in one colour, without smoothing, its top-left corner at (x, y),
    // leaving the pixels between the glyphs alone; clipped to the image.
    virtual void Draw(Bitmap24& image, const TextFont& font, int x, int y, std::string_view text,
                      Rgb colour) const = 0;
};

// Writes the text anti-aliased with the font at (x, y): the canvas's rectangle of
// (text width + 10) x (text height) is doubled, the text written on it at twice the
// font size at (-2, 0), and each 2 x 2 block averaged back (division truncates).
void WriteAntiAlias(Bitmap24& canvas, int x, int y, std::string_view text, const TextFont& font,
                    Rgb colour, const TextRasteriser& rasteriser);

// What the preset positions read.
struct TextLayout {
    int ResultWidth = 0, ResultHeight = 0;
    int SourceWidth = 0, SourceHeight = 0;
    bool FrameOn = false;     // the "Add a frame" box
    TextExtent Alone;         // the text alone
    TextExtent WithSpace;     // the text followed by a space
    bool ItalicOnly = false;  // the font's style is exactly italic
};

struct TextPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TextPoint&, const TextPoint&) = default;
};

// SetPos: the scroll-bar positions of preset 1..9 (0 keeps `current`), within the
// scroll bars' ranges -(width x 150 div 100) .. result width and likewise in y.
TextPoint SetPos(int position, const TextLayout& layout, TextPoint current);

// Where the text goes and how it is written, as the add-text window's OK does it.
struct TextPlacement {
    TextPoint Position;  // the scroll bars
    int TextLeft = 0, TextTop = 0;
};
TextPlacement PlaceText(const TextSettings& settings, const TextLayout& layout, TextPoint current);

// OK's writing: the shadow in black one pixel right and down, then the text in its
// colour, both as the text followed by a space. An empty text writes nothing.
void WriteTextAt(Bitmap24& result, const TextSettings& settings, int textLeft, int textTop,
                 const TextRasteriser& rasteriser);

// The layout of the settings' text on a result.
TextLayout MeasureLayout(const TextSettings& settings, const Bitmap24& result, int sourceWidth,
                         int sourceHeight, bool frameOn, const TextRasteriser& rasteriser);

// The add-text window's preview on the result and what it covers.
struct TextPreview {
    Bitmap24 TextBackground;
    int TextLeft = 0, TextTop = 0;
    bool TextPlaced = false;  // a preview of the text is drawn on the result
    bool TextReady = false;   // the window has been activated once
    // The kept rectangle as the preview left it, and the size of the result it is on.
    Bitmap24 TextShown;
    int ShownOnWidth = 0, ShownOnHeight = 0;

    // The part of the result at (position.X - 1, position.Y - 5) of (text width + 50) x
    // (text height + 20), the text measured with its trailing space, kept.
    void SaveBackground(const Bitmap24& result, TextPoint position, TextExtent withSpace);
    // Puts the kept part back, but only onto the result the preview was drawn on: a
    // result replaced meanwhile (a run, a new picture) must not receive the old
    // picture's pixels. Returns whether it put them back.
    bool EraseText(Bitmap24& result) const;
    // Whether the result still shows the preview as it was drawn (same size, the kept
    // rectangle as the preview left it).
    bool ShowsPreview(const Bitmap24& result) const;
    // SaveBackground, then the text (and its shadow) written at TextLeft, TextTop.
    void WriteText(Bitmap24& result, const TextSettings& settings, TextPoint position,
                   TextExtent withSpace, const TextRasteriser& rasteriser);
};

// The text step of a drawing run: the add-text window's activation and OK on the
// finished result, with the settings and source size of the document.
class TextOverlayFinisher final : public TextFinisher {
  public:
    TextOverlayFinisher(const DrawingParameters& parameters, const WorkingImages& images,
                        const TextRasteriser& rasteriser)
        : parameters_(parameters), images_(images), rasteriser_(rasteriser) {}
    void AddText(Bitmap24& result) override;

    // The scroll-bar positions, kept from one text to the next like the window's.
    TextPoint ScrollPosition;
    // How many runs reached the text step (the window closes the add-text window then).
    int StepsRun = 0;

  private:
    const DrawingParameters& parameters_;
    const WorkingImages& images_;
    const TextRasteriser& rasteriser_;
};

}  // namespace vm

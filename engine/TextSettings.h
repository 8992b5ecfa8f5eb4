#pragma once
// The settings of the add-text window: the line, its font, colour, shadow and
// position. The settings file keeps them; -1 marks a value never chosen.
#include <cstdint>
#include <string>

#include "core/Bitmap24.h"

namespace vm {

// A font as the font dialog holds it. An empty or unknown name means the desktop's
// default font.
struct TextFont {
    std::string Name;
    int Size = 12;  // points
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

// The colour number of the settings file: red in the low byte.
inline int32_t ColourNumber(Rgb c) {
    return c.r | (c.g << 8) | (c.b << 16);
}
inline Rgb ColourFromNumber(int32_t n) {
    return Rgb{static_cast<uint8_t>(n & 255), static_cast<uint8_t>((n >> 8) & 255),
               static_cast<uint8_t>((n >> 16) & 255)};
}

struct TextSettings {
    static constexpr int kPositionCount = 10;  // 0 user defined, 1..9 the presets

    std::string Text = "Vellumaire";  // Edit1
    TextFont Font;                    // the font dialog's font (its colour is TextColour)
    bool Shadow = true;               // CheckBox1 "Add shadow"
    int TextPosition = -1;            // -1 means 9 (bottom right)
    int32_t TextColour = -1;          // colour number; -1 means white
    int TextSize = -1;                // points; -1 means 12
    int TextX = -1, TextY = -1;       // last scroll-bar positions of the user-defined place

    int EffectivePosition() const { return TextPosition < 0 ? 9 : TextPosition; }
    Rgb EffectiveColour() const { return TextColour < 0 ? kWhite : ColourFromNumber(TextColour); }
    int EffectiveSize() const { return TextSize < 0 ? 12 : TextSize; }
    // The font the text is written with: the dialog's font at the effective size.
    TextFont EffectiveFont() const {
        TextFont f = Font;
        f.Size = EffectiveSize();
        return f;
    }
};

}  // namespace vm

#pragma once
// The style catalogue: the 35 rows of the drawing-style list and the style
// registry, one row per StyleCode holding the facts of its five sliders, its
// options, its run method and its preview method. The run, the preview, the
// windows, parameter files and the silent mode read these rows; nothing about a
// style is written anywhere else. The registry's rows are in StyleTable.cpp.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "i18n/StringTable.h"

namespace vm {

inline constexpr int kStyleCount = 29;  // StyleCode 0..28
inline constexpr int kRowCount = 35;    // StyleEntry 0..34
inline constexpr int kSlotCount = 5;    // TrackBar1, TrackBar2, TrackBar5, TrackBar3, TrackBar4

// The row a heading maps to, and the stand-in for the unavailable merge row.
inline constexpr int kNoEffectStyleCode = 14;
inline constexpr int kMergeRow = 32;
inline constexpr int kNoEffectRow = 34;
inline constexpr int kStartRow = 1;

// Five slider values in slot order.
using ParameterSet = std::array<int32_t, kSlotCount>;

class Bitmap24;
class DrawingRun;
class PreviewComputation;
// A style's run method: runs between the common preamble and Finalize, prepares its
// working images from the source, calls its effect and leaves the finished picture
// in the result.
using StyleMethod = void (*)(DrawingRun& run);
// A style's preview method: computes the preview's result from the region (the
// region may be changed).
using PreviewMethod = void (*)(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// A slot caption that is no string-table line.
inline constexpr int kCaptionEmpty = -1;        // ""
inline constexpr int kCaptionEightSpaces = -2;  // "        "

struct SlotFacts {
    bool Visible = true;
    int CaptionLine = kCaptionEmpty;  // a string-table line, or one of the kCaption constants
    int Minimum = 0;
    int Maximum = 255;
    int Tick = 5;
    int32_t Factory = 0;  // the DefaultParameters value
};

// What a style's working pictures need beyond the picture it draws, so that a picture
// too large for the style is refused before the run, in the user's words (see
// PictureLimitMessage). Margin: columns and rows its working pictures add, both sides
// together; MarginFor: the same when the sliders decide it; Fits: for a style that
// turns the picture, whether a picture of that size can be drawn.
using MarginRule = int (*)(const ParameterSet& slots);
using FitRule = bool (*)(int width, int height, const ParameterSet& slots);
struct PictureNeeds {
    int Margin = 0;
    MarginRule MarginFor = nullptr;
    FitRule Fits = nullptr;
};

struct StyleFacts {
    int Code = -1;                    // the StyleCode of the row
    StyleMethod Run = nullptr;        // null while the style has no effect: a run draws nothing
    PreviewMethod Preview = nullptr;  // null exactly when Run is null
    std::array<SlotFacts, kSlotCount> Slots;
    bool CustomBrushButtons = false;   // "Load custom brush" and "Reset brush"
    bool DoubleSizeOption = false;     // "X 2" (CheckBox6)
    int MaxShortcutSlot = -1;          // the slot whose value label carries "MAX", or -1
    bool CentresImages = true;         // the run's preamble centres the images
    bool KeepsZoom = false;            // the run puts back the zoom it found after Finalize
    bool SoftensPreview = false;       // the preview picture is softened once more on screen
    bool MergesWithResult = false;     // draws source and result together: needs equal widths
    bool StrokeSizeRule = false;       // before a preview or run slot 0 is lowered to slot 1
    bool OrderedSizes = false;         // slot 3 (smallest size) never above slot 4 (largest)
    bool ClosingStopsPreview = false;  // closing the parameters window stops its preview
    PictureNeeds Needs;                // room its working pictures take beyond the picture
};

// How a list row's caption is made from the active table.
enum class CaptionRule {
    Line,                // line A
    DropLastThenAppend,  // line A without its last character, then Text
    ReplaceEvery,        // line A with every Text replaced by Other
    Append,              // line A followed by Text
};

struct RowFacts {
    bool Heading = false;
    int StyleCode = kNoEffectStyleCode;  // headings give 14
    CaptionRule Rule = CaptionRule::Line;
    int Line = 0;
    std::string_view Text;
    std::string_view Other;
};

// ---------------------------------------------------------------------------
// The list rows.

namespace catalogue {

constexpr RowFacts Heading(int line) {
    return {true, kNoEffectStyleCode, CaptionRule::Line, line};
}
constexpr RowFacts Row(int line, int code) {
    return {false, code, CaptionRule::Line, line};
}
constexpr RowFacts Derived(CaptionRule rule, int line, std::string_view text, int code,
                           std::string_view other = {}) {
    return {false, code, rule, line, text, other};
}

}  // namespace catalogue

// clang-format off

// The list rows, one entry per StyleEntry index: kind, caption rule and StyleCode.
inline constexpr std::array<RowFacts, kRowCount> kRowTable = [] {
    using catalogue::Heading, catalogue::Row, catalogue::Derived;
    constexpr CaptionRule Drop = CaptionRule::DropLastThenAppend;
    constexpr CaptionRule Replace = CaptionRule::ReplaceEvery;
    constexpr CaptionRule Append = CaptionRule::Append;
    return std::array<RowFacts, kRowCount>{
        /*  0 */ Heading(81),
        /*  1 */ Row(82, 0),
        /*  2 */ Row(83, 1),
        /*  3 */ Row(84, 2),
        /*  4 */ Row(85, 16),
        /*  5 */ Derived(Drop, 82, "4", 23),
        /*  6 */ Derived(Drop, 82, "5", 24),
        /*  7 */ Heading(86),
        /*  8 */ Row(87, 3),
        /*  9 */ Derived(Drop, 87, "2", 21),
        /* 10 */ Heading(88),
        /* 11 */ Row(89, 4),
        /* 12 */ Row(90, 5),
        /* 13 */ Row(91, 6),
        /* 14 */ Row(92, 7),
        /* 15 */ Row(93, 8),
        /* 16 */ Row(94, 9),
        /* 17 */ Row(95, 15),
        /* 18 */ Row(199, 20),
        /* 19 */ Derived(Replace, 89, "1", 27, "9"),
        /* 20 */ Derived(Replace, 95, "7", 28, "10"),
        /* 21 */ Heading(96),
        /* 22 */ Row(97, 10),
        /* 23 */ Row(98, 11),
        /* 24 */ Row(99, 17),
        /* 25 */ Row(100, 18),
        /* 26 */ Row(206, 22),
        /* 27 */ Derived(Append, 206, " 2", 25),
        /* 28 */ Row(230, 26),
        /* 29 */ Heading(101),
        /* 30 */ Row(102, 12),
        /* 31 */ Row(103, 19),
        /* 32 */ Row(104, 13),
        /* 33 */ Heading(105),
        /* 34 */ Derived(Append, 106, "                                                     ", 14),
    };
}();

// clang-format on

static_assert(kRowTable[34].Text.size() == 53, "row 34 is line 106 followed by 53 spaces");

// ---------------------------------------------------------------------------
// Reading the tables.

// The registry row of StyleCode 0..28; an IndexError outside.
const StyleFacts& StyleFactsFor(int styleCode);
// The run and preview methods of a StyleCode; null for a code without an effect (yet)
// and for codes outside 0..28.
StyleMethod StyleMethodFor(int styleCode);
PreviewMethod PreviewMethodFor(int styleCode);
// Facts of list row 0..34; an IndexError outside.
const RowFacts& RowFactsFor(int row);

// Row to StyleCode, total on 0..34 (heading rows give 14); an IndexError outside.
int StyleCodeForRow(int row);
bool IsHeadingRow(int row);
// The first row that runs the given StyleCode (for scripts that name a code).
int RowForStyleCode(int styleCode);

// The row's caption in the given table (rows 5, 6, 9, 19, 20, 27 and 34 derived from lines).
std::string RowCaption(int row, const StringTable& table);

// One slot's caption text in the given table ("" or eight spaces for the no-line captions).
std::string SlotCaption(int styleCode, int slot, const StringTable& table);

// The factory values of one style (a row of DefaultParameters).
ParameterSet FactoryParameters(int styleCode);

// Clamps a value into the slot's range of the style.
int32_t ClampToSlot(int styleCode, int slot, int32_t value);

// SliderCaptions: per StyleCode the five caption texts in slot order.
using SliderCaptionTable = std::array<std::array<std::string, kSlotCount>, kStyleCount>;
SliderCaptionTable BuildSliderCaptions(const StringTable& table);

// Row 32 (merging) is available only while source and result have the same size.
bool MergeRowAvailable(int sourceWidth, int sourceHeight, int resultWidth, int resultHeight);

// How the user reached a row: the Up key is the one way that skips an unavailable
// row 32 to row 31 instead of to row 34.
enum class RowChoice { Other, UpKey };

// The row-32 rule: the row actually chosen when the user chooses `row`.
int ApplyMergeRowRule(int row, bool mergeAvailable, RowChoice how = RowChoice::Other);

}  // namespace vm

#pragma once
// The style catalogue: the 35 rows of the drawing-style list and, for every
// StyleCode, the facts of its five sliders. Everything that needs a caption,
// a range, a tick spacing or a factory value reads these tables; no default is
// written anywhere else.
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

struct StyleFacts {
    std::string_view Method;  // the drawing run's method, e.g. "ProcessNoFilter"
    std::array<SlotFacts, kSlotCount> Slots;
    bool CustomBrushButtons = false;  // "Load custom brush" and "Reset brush"
    bool DoubleSizeOption = false;    // "X 2" (CheckBox6)
    int MaxShortcutSlot = -1;         // the slot whose value label carries "MAX", or -1
    bool CentresImages = true;        // the run's preamble centres the images
    bool KeepsZoom = false;           // the run puts back the zoom it found after Finalize
    bool SoftensPreview = false;      // the preview picture is softened once more on screen
    bool MergesWithResult = false;    // draws source and result together: needs equal widths
    bool StrokeSizeRule = false;      // before a preview or run slot 0 is lowered to slot 1
    bool OrderedSizes = false;        // slot 3 (smallest size) never above slot 4 (largest)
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
// The tables. A builder keeps each style on one line: the standard ranges
// (slots 0, 1, 3 and 4: 0..255; slot 2: 0..100; a tick every 5), all slots
// visible and the images centred, unless a modifier says otherwise.

namespace catalogue {

struct Style {
    StyleFacts f;

    constexpr Style(std::string_view method, std::array<int, kSlotCount> captions,
                    ParameterSet factory) {
        f.Method = method;
        for (int k = 0; k < kSlotCount; ++k) {
            f.Slots[k].CaptionLine = captions[k];
            f.Slots[k].Maximum = k == 2 ? 100 : 255;
            f.Slots[k].Factory = factory[k];
        }
    }
    constexpr Style& Hide(int slot) {
        f.Slots[slot].Visible = false;
        return *this;
    }
    constexpr Style& HideAll() {
        for (SlotFacts& slot : f.Slots) slot.Visible = false;
        return *this;
    }
    constexpr Style& Range(int slot, int minimum, int maximum, int tick) {
        f.Slots[slot].Minimum = minimum;
        f.Slots[slot].Maximum = maximum;
        f.Slots[slot].Tick = tick;
        return *this;
    }
    constexpr Style& NoCentring() {
        f.CentresImages = false;
        return *this;
    }
    constexpr Style& KeepsZoom() {
        f.KeepsZoom = true;
        return *this;
    }
    constexpr Style& SoftensPreview() {
        f.SoftensPreview = true;
        return *this;
    }
    constexpr Style& MergesWithResult() {
        f.MergesWithResult = true;
        return *this;
    }
    constexpr Style& StrokeSizeRule() {
        f.StrokeSizeRule = true;
        return *this;
    }
    constexpr Style& OrderedSizes() {
        f.OrderedSizes = true;
        return *this;
    }
    constexpr Style& CustomBrush() {
        f.CustomBrushButtons = true;
        return *this;
    }
    constexpr Style& DoubleSize() {
        f.DoubleSizeOption = true;
        return *this;
    }
    constexpr Style& MaxShortcut(int slot) {
        f.MaxShortcutSlot = slot;
        return *this;
    }
};

inline constexpr int E = kCaptionEmpty;
inline constexpr int Sp8 = kCaptionEightSpaces;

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

// The style table, one entry per StyleCode: method, caption lines of slots 0..4,
// factory values of slots 0..4, then what differs from the standard.
inline constexpr std::array<StyleFacts, kStyleCount> kStyleTable = [] {
    using catalogue::Style, catalogue::E, catalogue::Sp8;
    return std::array<StyleFacts, kStyleCount>{
        /*  0 */ Style("ProcessPencilSketch",       {43, 44, 45, 46, 47},     {25, 100, 80, 160, 25}).KeepsZoom().SoftensPreview().f,
        /*  1 */ Style("ProcessSobelFilter",        {43, 44, 48, 46, E},      {7, 127, 30, 127, 0}).Hide(4).NoCentring().f,
        /*  2 */ Style("ProcessColourSobel",        {43, 44, 48, 46, 45},     {10, 200, 20, 50, 50}).NoCentring().f,
        /*  3 */ Style("ProcessPenandInkSketch",    {43, 44, 45, 46, E},      {50, 50, 90, 110, 0}).Hide(2).Hide(4).f,
        /*  4 */ Style("ProcessPainting",           {49, 44, 50, 46, 55},     {90, 110, 25, 140, 50}).f,
        /*  5 */ Style("ProcessPainting2",          {49, 51, 50, 46, E},      {35, 255, 30, 140, 0}).Hide(4).NoCentring().f,
        /*  6 */ Style("ProcessPainting3",          {49, 52, 50, 46, E},      {35, 5, 30, 140, 0}).Hide(4).Range(1, 1, 10, 1).f,
        /*  7 */ Style("ProcessPainting4",          {50, 53, 45, 46, E},      {5, 30, 60, 140, 0}).Hide(4).Range(0, 0, 10, 1).f,
        /*  8 */ Style("ProcessRegionGrowing",      {50, 54, 45, 46, 55},     {200, 10, 60, 160, 70}).f,
        /*  9 */ Style("ProcessRegionGrowing",      {50, 54, 45, 46, 55},     {200, 10, 60, 140, 50}).f,
        /* 10 */ Style("ProcessColouredSquares",    {56, 57, 45, 58, 59},     {65, 100, 55, 15, 180}).OrderedSizes().NoCentring().f,
        /* 11 */ Style("ProcessColouredCircles",    {56, 60, 45, 61, 62},     {65, 100, 55, 15, 180}).OrderedSizes().NoCentring().f,
        /* 12 */ Style("ProcessVivify",             {43, 44, 45, 46, 47},     {35, 100, 55, 128, 20}).f,
        /* 13 */ Style("ProcessAlphaBlend",         {63, 228, 46, Sp8, Sp8},  {127, 0, 50, 0, 0}).Hide(3).Hide(4).NoCentring().MergesWithResult().f,
        /* 14 */ Style("ProcessNoFilter",           {E, E, E, E, E},          {200, 10, 60, 160, 70}).HideAll().NoCentring().f,
        /* 15 */ Style("ProcessRandomStrokes",      {64, 65, 66, 44, 67},     {10, 200, 50, 30, 190}).CustomBrush().DoubleSize().MaxShortcut(2).StrokeSizeRule().NoCentring().f,
        /* 16 */ Style("ProcessPencilStrokes",      {68, 69, 70, 44, 71},     {0, 200, 20, 100, 200}).NoCentring().f,
        /* 17 */ Style("ProcessCartoonify",         {50, 54, 46, 44, 45},     {225, 70, 55, 220, 127}).f,
        /* 18 */ Style("ProcessColourInk",          {49, 44, 50, 46, E},      {30, 30, 10, 127, 0}).Hide(4).f,
        /* 19 */ Style("ProcessSepia",              {50, 72, 73, 74, 46},     {255, 127, 50, 220, 140}).f,
        /* 20 */ Style("ProcessExpressivePainting", {65, 66, 67, 47, 200},    {50, 25, 70, 85, 215}).CustomBrush().f,
        /* 21 */ Style("ProcessPenandInkSketch2",   {200, 46, 54, E, E},      {40, 160, 40, 0, 0}).Hide(3).Hide(4).f,
        /* 22 */ Style("ProcessRandomPolygons",     {56, 70, 47, 61, 62},     {100, 80, 30, 25, 130}).MaxShortcut(1).f,
        /* 23 */ Style("ProcessNewPencilSketch",    {43, 70, 48, 56, 45},     {20, 100, 25, 10, 140}).f,
        /* 24 */ Style("ProcessPencilSketch5",      {43, 44, 63, 46, 45},     {50, 150, 25, 128, 200}).f,
        /* 25 */ Style("ProcessShadedTriangles",    {56, 70, 47, 61, 62},     {130, 100, 10, 15, 180}).MaxShortcut(1).f,
        /* 26 */ Style("ProcessHalfToneLines",      {56, 231, 45, E, E},      {12, 45, 100, 0, 0}).Hide(3).Hide(4).Range(1, 0, 360, 7).KeepsZoom().f,
        /* 27 */ Style("ProcessPainting9",          {70, 52, 51, 44, 46},     {7, 170, 90, 127, 10}).f,
        /* 28 */ Style("ProcessPainting10",         {64, 70, 56, 50, 161},    {50, 50, 50, 130, 130}).f,
    };
}();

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

// Facts of StyleCode 0..28; an IndexError outside.
const StyleFacts& StyleFactsFor(int styleCode);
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

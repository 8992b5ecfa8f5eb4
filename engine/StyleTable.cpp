// The style registry: one row per StyleCode with the facts of its five sliders,
// its options, its run method and its preview method. Adding a style is its
// effect unit, its engine/styles file and its row here.
#include <array>

#include "core/Errors.h"
#include "engine/PictureLimits.h"
#include "engine/StyleCatalogue.h"
#include "engine/StyleMethods.h"

namespace vm {

namespace {

// A builder keeps each style on one line: the standard ranges (slots 0, 1, 3 and 4:
// 0..255; slot 2: 0..100; a tick every 5), all slots visible, the images centred and
// no effect, unless a modifier says otherwise.
struct Style {
    StyleFacts f;

    constexpr Style(int code, std::array<int, kSlotCount> captions, ParameterSet factory) {
        f.Code = code;
        for (int k = 0; k < kSlotCount; ++k) {
            f.Slots[k].CaptionLine = captions[k];
            f.Slots[k].Maximum = k == 2 ? 100 : 255;
            f.Slots[k].Factory = factory[k];
        }
    }
    // The run method and the preview method, always together.
    constexpr Style& Draws(StyleMethod run, PreviewMethod preview) {
        f.Run = run;
        f.Preview = preview;
        return *this;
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
    constexpr Style& ClosingStopsPreview() {
        f.ClosingStopsPreview = true;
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
    // Its working pictures are the picture with `margin` columns and rows added.
    constexpr Style& Margin(int margin) {
        f.Needs.Margin = margin;
        return *this;
    }
    constexpr Style& Margin(MarginRule rule) {
        f.Needs.MarginFor = rule;
        return *this;
    }
    // It turns the picture; `fits` says which sizes its turned pictures can hold.
    constexpr Style& Turns(FitRule fits) {
        f.Needs.Fits = fits;
        return *this;
    }
};

// The local-contrast steps pad the picture by 9 on every side; pen and ink 2's
// threshold pass pads it by 9 as well.
constexpr int kLocalContrastMargin = 18;
constexpr int kPenAndInk2Margin = 18;

constexpr int E = kCaptionEmpty;
constexpr int Sp8 = kCaptionEightSpaces;

// clang-format off

// One row per StyleCode: caption lines of slots 0..4, factory values of slots 0..4,
// the run and preview methods, then what differs from the standard.
constexpr std::array<StyleFacts, kStyleCount> kStyles = {
    Style( 0, {43, 44, 45, 46, 47},    {25, 100, 80, 160, 25}).Draws(&ProcessPencilSketch, &PreviewPencilSketch).KeepsZoom().SoftensPreview().Turns(&PencilSketchFits).f,
    Style( 1, {43, 44, 48, 46, E},     {7, 127, 30, 127, 0}).Draws(&ProcessSobelFilter, &PreviewSobelFilter).Hide(4).NoCentring().f,
    Style( 2, {43, 44, 48, 46, 45},    {10, 200, 20, 50, 50}).Draws(&ProcessColourSobel, &PreviewColourSobel).NoCentring().f,
    Style( 3, {43, 44, 45, 46, E},     {50, 50, 90, 110, 0}).Draws(&ProcessPenandInkSketch, &PreviewPenandInkSketch).Hide(2).Hide(4).f,
    Style( 4, {49, 44, 50, 46, 55},    {90, 110, 25, 140, 50}).Draws(&ProcessPainting, &PreviewPainting).Margin(kLocalContrastMargin).f,
    Style( 5, {49, 51, 50, 46, E},     {35, 255, 30, 140, 0}).Draws(&ProcessPainting2, &PreviewPainting2).Hide(4).NoCentring().Margin(kLocalContrastMargin).f,
    Style( 6, {49, 52, 50, 46, E},     {35, 5, 30, 140, 0}).Draws(&ProcessPainting3, &PreviewPainting3).Hide(4).Range(1, 1, 10, 1).Margin(&MedianPaintingMargin).f,
    Style( 7, {50, 53, 45, 46, E},     {5, 30, 60, 140, 0}).Draws(&ProcessPainting4, &PreviewPainting4).Hide(4).Range(0, 0, 10, 1).Margin(kLocalContrastMargin).f,
    Style( 8, {50, 54, 45, 46, 55},    {200, 10, 60, 160, 70}).Draws(&ProcessWatercolour, &PreviewWatercolour).f,
    Style( 9, {50, 54, 45, 46, 55},    {200, 10, 60, 140, 50}).Draws(&ProcessOilPainting, &PreviewOilPainting).f,
    Style(10, {56, 57, 45, 58, 59},    {65, 100, 55, 15, 180}).Draws(&ProcessColouredSquares, &PreviewColouredSquares).OrderedSizes().NoCentring().f,
    Style(11, {56, 60, 45, 61, 62},    {65, 100, 55, 15, 180}).Draws(&ProcessColouredCircles, &PreviewColouredCircles).OrderedSizes().NoCentring().f,
    Style(12, {43, 44, 45, 46, 47},    {35, 100, 55, 128, 20}).Draws(&ProcessVivify, &PreviewVivify).Margin(kLocalContrastMargin).f,
    Style(13, {63, 228, 46, Sp8, Sp8}, {127, 0, 50, 0, 0}).Draws(&ProcessAlphaBlend, &PreviewAlphaBlend).Hide(3).Hide(4).NoCentring().MergesWithResult().f,
    Style(14, {E, E, E, E, E},         {200, 10, 60, 160, 70}).Draws(&ProcessNoFilter, &PreviewNoFilter).HideAll().NoCentring().f,
    Style(15, {64, 65, 66, 44, 67},    {10, 200, 50, 30, 190}).Draws(&ProcessRandomStrokes, &PreviewRandomStrokes).CustomBrush().DoubleSize().MaxShortcut(2).StrokeSizeRule().NoCentring().Margin(kLocalContrastMargin).f,
    Style(16, {68, 69, 70, 44, 71},    {0, 200, 20, 100, 200}).Draws(&ProcessPencilStrokes, &PreviewPencilStrokes).StrokeSizeRule().NoCentring().Margin(kLocalContrastMargin).f,
    Style(17, {50, 54, 46, 44, 45},    {225, 70, 55, 220, 127}).Draws(&ProcessCartoonify, &PreviewCartoonify).f,
    Style(18, {49, 44, 50, 46, E},     {30, 30, 10, 127, 0}).Draws(&ProcessColourInk, &PreviewColourInk).Hide(4).Margin(kLocalContrastMargin).f,
    Style(19, {50, 72, 73, 74, 46},    {255, 127, 50, 220, 140}).Draws(&ProcessSepia, &PreviewSepia).f,
    Style(20, {65, 66, 67, 47, 200},   {50, 25, 70, 85, 215}).Draws(&ProcessExpressivePainting, &PreviewExpressivePainting).CustomBrush().Margin(kLocalContrastMargin).f,
    Style(21, {200, 46, 54, E, E},     {40, 160, 40, 0, 0}).Draws(&ProcessPenandInkSketch2, &PreviewPenandInkSketch2).Hide(3).Hide(4).Margin(kPenAndInk2Margin).f,
    Style(22, {56, 70, 47, 61, 62},    {100, 80, 30, 25, 130}).Draws(&ProcessRandomPolygons, &PreviewRandomPolygons).MaxShortcut(1).ClosingStopsPreview().Margin(kLocalContrastMargin).f,
    Style(23, {43, 70, 48, 56, 45},    {20, 100, 25, 10, 140}).Draws(&ProcessNewPencilSketch, &PreviewNewPencilSketch).f,
    Style(24, {43, 44, 63, 46, 45},    {50, 150, 25, 128, 200}).Draws(&ProcessPencilSketch5, &PreviewPencilSketch5).f,
    Style(25, {56, 70, 47, 61, 62},    {130, 100, 10, 15, 180}).Draws(&ProcessShadedTriangles, &PreviewShadedTriangles).MaxShortcut(1).Margin(kLocalContrastMargin).f,
    Style(26, {56, 231, 45, E, E},     {12, 45, 100, 0, 0}).Draws(&ProcessHalfToneLines, &PreviewHalfToneLines).Hide(3).Hide(4).Range(1, 0, 360, 7).KeepsZoom().Turns(&HalftoneLinesFit).f,
    Style(27, {70, 52, 51, 44, 46},    {7, 170, 90, 127, 10}).Draws(&ProcessPainting9, &PreviewPainting9).f,
    Style(28, {64, 70, 56, 50, 161},   {50, 50, 50, 130, 130}).Draws(&ProcessPainting10, &PreviewPainting10).f,
};

// clang-format on

// The table is complete: row k is StyleCode k (a missing or doubled row shifts the
// codes), and a style has both methods or neither.
constexpr bool RowsInCodeOrder() {
    for (int code = 0; code < kStyleCount; ++code)
        if (kStyles[static_cast<size_t>(code)].Code != code) return false;
    return true;
}
constexpr bool MethodsTogether() {
    for (const StyleFacts& row : kStyles)
        if ((row.Run == nullptr) != (row.Preview == nullptr)) return false;
    return true;
}
static_assert(RowsInCodeOrder(), "one row per StyleCode 0..28, in order");
// GCC cannot compare function addresses in constant expressions under AddressSanitizer;
// the ordinary builds check it, and StyleCatalogueTest checks it in every build.
#if !defined(__SANITIZE_ADDRESS__)
static_assert(MethodsTogether(), "a style has its run and preview methods together");
#endif

}  // namespace

const StyleFacts& StyleFactsFor(int styleCode) {
    if (styleCode < 0 || styleCode >= kStyleCount)
        throw IndexError("Style code " + std::to_string(styleCode) + " is outside 0..28");
    return kStyles[static_cast<size_t>(styleCode)];
}

StyleMethod StyleMethodFor(int styleCode) {
    return styleCode >= 0 && styleCode < kStyleCount ? kStyles[static_cast<size_t>(styleCode)].Run
                                                     : nullptr;
}

PreviewMethod PreviewMethodFor(int styleCode) {
    return styleCode >= 0 && styleCode < kStyleCount
               ? kStyles[static_cast<size_t>(styleCode)].Preview
               : nullptr;
}

}  // namespace vm

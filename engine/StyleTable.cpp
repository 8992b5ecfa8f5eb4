// The dispatch table of the drawing run: one row per StyleCode whose effect
// exists. A code without a row draws nothing (the run still completes).
#include "engine/StyleMethods.h"

namespace vm {

namespace {

struct StyleRow {
    int StyleCode;
    StyleMethod Method;
};

constexpr StyleRow kStyleMethods[] = {
    // clang-format off
    {0, &ProcessPencilSketch},
    {1, &ProcessSobelFilter},
    {2, &ProcessColourSobel},
    {3, &ProcessPenandInkSketch},
    {4, &ProcessPainting},
    {5, &ProcessPainting2},
    {6, &ProcessPainting3},
    {7, &ProcessPainting4},
    {kWatercolourStyleCode, &ProcessRegionGrowing},
    {kOilPaintingStyleCode, &ProcessRegionGrowing},
    {14, &ProcessNoFilter},
    {18, &ProcessColourInk},
    {21, &ProcessPenandInkSketch2},
    {26, &ProcessHalfToneLines},
    // clang-format on
};

}  // namespace

StyleMethod StyleMethodFor(int styleCode) {
    for (const StyleRow& row : kStyleMethods)
        if (row.StyleCode == styleCode) return row.Method;
    return nullptr;
}

}  // namespace vm

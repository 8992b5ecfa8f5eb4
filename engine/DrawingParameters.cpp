/*
 * Keeps the drawing settings consistent: factory and current parameter tables per style, the
 * selected row and its StyleCode, the MAX labels, the texture choice and the frame window's
 * clamped setters. Selecting a row clamps that style's stored values. SetSlot, ResetSlot and
 * ResetAll clear the matching MAX labels, and the two resets re-select the row so the clamping
 * runs again. A StyleCode outside the table makes writers return without storing and makes Slots
 * throw an IndexError.
 */
#include "engine/DrawingParameters.h"

#include <algorithm>

#include "core/Canvas.h"
#include "core/Errors.h"
#include "core/PaperTexture.h"

namespace vm {

DrawingParameters::DrawingParameters() : strings_(&EnglishTable()) {
    // The current table starts as a copy of the factory table, so the resets can restore from it.
    for (int code = 0; code < kStyleCount; ++code)
        defaultParameters_[code] = FactoryParameters(code);
    currentParameters_ = defaultParameters_;
    sliderCaptions_ = BuildSliderCaptions(*strings_);
    SelectRow(kStartRow);
}

void DrawingParameters::ApplyLanguage(const StringTable& table) {
    strings_ = &table;
    sliderCaptions_ = BuildSliderCaptions(table);
}

void DrawingParameters::SelectRow(int row) {
    // A refused row throws before selectedRow_ changes, so the row and the code stay matched.
    styleCode_ = StyleCodeForRow(row);  // refuses rows outside 0..34
    selectedRow_ = row;
    // The sliders take the stored values clamped into their ranges, and what a slider
    // shows is what stays stored.
    ParameterSet& values = currentParameters_[styleCode_];
    for (int slot = 0; slot < kSlotCount; ++slot)
        values[slot] = ClampToSlot(styleCode_, slot, values[slot]);
}

void DrawingParameters::SelectStyleCode(int styleCode) {
    if (styleCode >= 0 && styleCode < kStyleCount) {
        SelectRow(RowForStyleCode(styleCode));
    } else {
        styleCode_ = styleCode;  // a code without a style: the run draws nothing
    }
}

const ParameterSet& DrawingParameters::Slots() const {
    if (styleCode_ < 0 || styleCode_ >= kStyleCount)
        throw IndexError("Style code " + std::to_string(styleCode_) + " has no parameters");
    return currentParameters_[styleCode_];
}

void DrawingParameters::SetSlot(int slot, int32_t value) {
    if (slot < 0 || slot >= kSlotCount)
        throw IndexError("Slot " + std::to_string(slot) + " is outside 0..4");
    if (styleCode_ < 0 || styleCode_ >= kStyleCount) return;  // no style stores it
    ParameterSet& values = currentParameters_[styleCode_];
    values[slot] = value;
    // Any stored value clears the slot's MAX label, including the store made by ClickMaxShortcut,
    // which sets the label again afterwards.
    valueShowsMax_[static_cast<size_t>(slot)] = false;
    // Squares and circles: the minimum size never exceeds the maximum.
    if (StyleFactsFor(styleCode_).OrderedSizes && (slot == 3 || slot == 4) && values[4] < values[3])
        values[3] = values[4];
}

void DrawingParameters::ResetSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        throw IndexError("Slot " + std::to_string(slot) + " is outside 0..4");
    if (styleCode_ < 0 || styleCode_ >= kStyleCount) return;
    // Only the selected style's slot reverts; the re-selection then clamps the values.
    currentParameters_[styleCode_][slot] = defaultParameters_[styleCode_][slot];
    valueShowsMax_[static_cast<size_t>(slot)] = false;
    ReselectStyle();
}

void DrawingParameters::ResetAll() {
    currentParameters_ = defaultParameters_;
    // All MAX labels are cleared along with the values.
    valueShowsMax_ = {};
    ReselectStyle();
}

int DrawingParameters::ClickMaxShortcut() {
    if (styleCode_ < 0 || styleCode_ >= kStyleCount) return -1;
    const StyleFacts& facts = StyleFactsFor(styleCode_);
    const int slot = facts.MaxShortcutSlot;
    if (slot < 0) return -1;
    // SetSlot runs first (its size ordering and label clearing), and the label is set only
    // afterwards so it survives.
    SetSlot(slot, facts.Slots[static_cast<size_t>(slot)].Maximum);
    valueShowsMax_[static_cast<size_t>(slot)] = true;
    return slot;
}

bool DrawingParameters::ApplyStrokeSizeRule() {
    if (styleCode_ < 0 || styleCode_ >= kStyleCount || !StyleFactsFor(styleCode_).StrokeSizeRule)
        return false;
    ParameterSet& values = currentParameters_[styleCode_];
    // With slot 0 = 40 and slot 1 = 25, slot 0 becomes 25; when slot 0 is already at or below slot
    // 1, nothing changes.
    if (values[1] >= values[0]) return false;
    values[0] = values[1];
    return true;
}

void DrawingParameters::ChooseTexture(int t) {
    finishing_.Texture = true;
    // Choosing a texture also ticks the texture box; t is clamped to the ten tiles.
    finishing_.TextureIndex = std::clamp(t, 0, 9);
}

void DrawingParameters::ChooseTextureStrength(int entry) {
    finishing_.Texture = true;
    finishing_.TextureStrength = std::clamp(entry, 0, 2);
}

FinishingOptions MakeFinishingOptions(const FinishingSettings& settings, const Bitmap24* tile) {
    FinishingOptions options;
    options.SoftenEdges = settings.SoftenEdges;
    options.Texture = settings.Texture;
    // An unset strength of -1 is read as entry 0.
    options.TextureStrength = TextureStrengthForEntry(settings.EffectiveTextureStrength());
    options.PaperTexture = tile;
    return options;
}

Bitmap24 CutTextureTile(const Bitmap24& sheet, int t) {
    t = std::clamp(t, 0, 9);
    Bitmap24 tile(256, 256);
    // Five tiles per row: t = 7 starts at (512, 256).
    const int left = (t % 5) * 256, top = (t / 5) * 256;
    Canvas(tile).CopyRect({0, 0, 256, 256}, sheet, {left, top, left + 256, top + 256});
    return tile;
}

}  // namespace vm

namespace vm {

namespace {
int ClampSetting(int64_t value, int lo, int hi) {
    // The value is clamped in 64 bits before narrowing, so values beyond int land on a bound
    // instead of wrapping.
    return static_cast<int>(std::clamp<int64_t>(value, lo, hi));
}

// A number box's text as its up-down takes it: digits only, clamped into the range.
bool TakeNumberText(std::string_view text, int lo, int hi, int& value) {
    if (text.empty() || !IsNumber(text)) return false;
    int64_t n = 0;
    for (char c : text) {
        n = n * 10 + (c - '0');
        // Once n passes hi the result can only be hi, so "99999999999" with hi 1000 stops at 9999
        // and clamps to 1000.
        if (n > hi) break;  // long digit strings stay far from overflow
    }
    value = ClampSetting(n, lo, hi);
    return true;
}
}  // namespace

void FrameSettings::SetFrameStyle(int64_t style) {
    // Frame style is clamped to 0..5.
    FrameStyle = ClampSetting(style, 0, kStyleCount - 1);
}
void FrameSettings::SetFrameMargin(int64_t margin) {
    FrameMargin = ClampSetting(margin, 0, kMaxMargin);
}
void FrameSettings::SetPanelDistance(int64_t distance) {
    PanelDistance = ClampSetting(distance, 0, kMaxPanelDistance);
}
void FrameSettings::SetRealisticFrameNumber(int64_t n) {
    RealisticFrameNumber = ClampSetting(n, 1, kRealisticFrameCount);
}
void FrameSettings::SetColouredFrameNumber(int64_t n) {
    ColouredFrameNumber = ClampSetting(n, 1, kColouredFrameCount);
}
void FrameSettings::SetColourShift(int channel, int64_t shift) {
    // The shift is clamped to ±255 first; an unknown channel throws and no channel changes.
    const int v = ClampSetting(shift, -kMaxColourShift, kMaxColourShift);
    if (channel == 0)
        Shift.Red = v;
    else if (channel == 1)
        Shift.Green = v;
    else if (channel == 2)
        Shift.Blue = v;
    else
        throw IndexError("Colour shift channel " + std::to_string(channel));
}
bool FrameSettings::SetFrameMarginText(std::string_view text) {
    // When the text is refused, FrameMargin keeps its previous value.
    return TakeNumberText(text, 0, kMaxMargin, FrameMargin);
}
bool FrameSettings::SetPanelDistanceText(std::string_view text) {
    return TakeNumberText(text, 0, kMaxPanelDistance, PanelDistance);
}

}  // namespace vm

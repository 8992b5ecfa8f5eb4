#pragma once
// The drawing settings: the selected list row and its StyleCode, the parameter
// sets of every style, the finishing options, the frame and text switches and
// the custom brush. The drawing-parameters window is a view of this object;
// every rule that can be checked without widgets lives here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "engine/StyleCatalogue.h"
#include "engine/TextSettings.h"
#include "frames/FrameRoutines.h"
#include "i18n/StringTable.h"

namespace vm {

// The frame window's settings, which Finalize reads and the settings file keeps.
// The setters clamp as the window's controls do.
struct FrameSettings {
    static constexpr int kStyleCount = 6;
    static constexpr int kMaxMargin = 1000;          // UpDown1
    static constexpr int kMaxPanelDistance = 500;    // UpDown5
    static constexpr int kRealisticFrameCount = 12;  // UpDown2
    static constexpr int kColouredFrameCount = 5;    // UpDown3
    static constexpr int kMaxColourShift = 255;      // TrackBar1..3, -255..255

    int FrameStyle = 1;  // 0 simple, 1 lined, 2 realistic, 3 coloured, 4 triptych, 5 brushstrokes
    int FrameMargin = 150;
    int PanelDistance = 75;
    int RealisticFrameNumber = 1;
    int ColouredFrameNumber = 1;
    int SpareNumber = 1;  // the hidden up-down UpDown4 (1..5), only kept
    ColourShift Shift;

    void SetFrameStyle(int64_t style);
    void SetFrameMargin(int64_t margin);
    void SetPanelDistance(int64_t distance);
    void SetRealisticFrameNumber(int64_t n);
    void SetColouredFrameNumber(int64_t n);
    void SetColourShift(int channel, int64_t shift);  // channel 0 red, 1 green, 2 blue
    // A number box's text: digits only (IsNumber, not empty) set the value, clamped;
    // anything else is refused and the value stays. Returns whether it was taken.
    bool SetFrameMarginText(std::string_view text);
    bool SetPanelDistanceText(std::string_view text);
};

// The finishing options shown under the sliders, with the frame and text switches.
struct FinishingSettings {
    bool SoftenEdges = false;  // CheckBox2
    bool Texture = false;      // CheckBox3
    int TextureIndex = -1;     // 0..9; -1 until set, read as 0
    int TextureStrength = -1;  // list entry 0..2; -1 until set, read as 0
    bool AddFrame = false;     // CheckBox1
    bool AddText = false;      // CheckBox4
    Rgb FrameFillColour = kBlack;
    Rgb FrameLineColour = kWhite;
    FrameSettings Frame;
    TextSettings Text;

    int EffectiveTextureIndex() const { return TextureIndex < 0 ? 0 : TextureIndex; }
    int EffectiveTextureStrength() const { return TextureStrength < 0 ? 0 : TextureStrength; }
};

class DrawingParameters {
  public:
    // Factory values in both tables, row 1 (StyleCode 0) selected, English captions.
    DrawingParameters();

    // --- language -----------------------------------------------------------
    // Fills SliderCaptions and the row captions from a table (the table must outlive this).
    void ApplyLanguage(const StringTable& table);
    const StringTable& Strings() const { return *strings_; }
    const SliderCaptionTable& SliderCaptions() const { return sliderCaptions_; }
    std::string RowCaption(int row) const { return vm::RowCaption(row, *strings_); }
    // The text of the style box (Edit1): the selected row's caption.
    std::string StyleBoxText() const { return RowCaption(selectedRow_); }

    // --- selection ----------------------------------------------------------
    int SelectedRow() const { return selectedRow_; }
    int StyleCode() const { return styleCode_; }
    // Selects a row (0..34) and re-selects its style: the StyleCode follows the row and
    // the style's stored values are clamped into their ranges, as the sliders show them.
    // The window applies the row-32 rule first, hides "X 2", sets StopRequested and arms
    // the preview. An IndexError outside 0..34.
    void SelectRow(int row);
    // Re-selects the current style (after a reset or a file load).
    void ReselectStyle() { SelectRow(selectedRow_); }
    // Sets the StyleCode as the silent mode and scripts do: a code 0..28 selects its
    // row; any other code is kept (the run then draws nothing) and the row stays.
    void SelectStyleCode(int styleCode);

    // --- parameter sets -----------------------------------------------------
    using ParameterTable = std::array<ParameterSet, kStyleCount>;
    const ParameterTable& DefaultParameters() const { return defaultParameters_; }
    const ParameterTable& CurrentParameters() const { return currentParameters_; }
    ParameterTable& CurrentParameters() { return currentParameters_; }
    // The five values the effect of the selected style reads (an IndexError for a
    // StyleCode outside 0..28).
    const ParameterSet& Slots() const;
    int32_t Slot(int slot) const { return Slots().at(static_cast<size_t>(slot)); }

    // A slider moved to `value` (the widget has already clamped it): stores it for the
    // selected style; StyleCode 10 and 11 then pull slot 3 down to slot 4. Nothing is
    // stored while the StyleCode is outside 0..28.
    void SetSlot(int slot, int32_t value);
    // Double-click on slot k's caption: back to its factory value, style re-selected.
    void ResetSlot(int slot);
    // "Reset parameters": every style back to its factory values, style re-selected.
    void ResetAll();
    // Styles with the stroke-size rule: before each preview and run, slot 0 is lowered to
    // slot 1 when above it.
    // Returns whether a value changed.
    bool ApplyStrokeSizeRule();

    // --- finishing, brush ---------------------------------------------------
    FinishingSettings& Finishing() { return finishing_; }
    const FinishingSettings& Finishing() const { return finishing_; }
    // The texture up-down control reached t (0..9, clamped): ticks the texture box.
    void ChooseTexture(int t);
    // The strength list chose entry 0..2: ticks the texture box.
    void ChooseTextureStrength(int entry);

    // "X 2" (CheckBox6) of StyleCode 15.
    bool DoubleBrushSize = false;
    BrushState Brush;

    // --- the "MAX" shortcut -------------------------------------------------
    // Whether the value label of a slot shows "MAX" instead of its number: set by the
    // shortcut, cleared when a value is stored in that slot again (SetSlot, ResetSlot,
    // ResetAll). The label belongs to the slot, not to a style, so it stays across a
    // change of style. The brushstroke painting reads slot 2's.
    bool ValueShowsMax(int slot) const { return valueShowsMax_.at(static_cast<size_t>(slot)); }
    // The shortcut of the selected style clicked: its slot goes to the slider's maximum
    // and shows "MAX". Returns that slot, or -1 (nothing changes) when the style has none.
    int ClickMaxShortcut();

  private:
    const StringTable* strings_;
    SliderCaptionTable sliderCaptions_;
    ParameterTable defaultParameters_;
    ParameterTable currentParameters_;
    int selectedRow_ = kStartRow;
    int styleCode_ = 0;
    FinishingSettings finishing_;
    std::array<bool, kSlotCount> valueShowsMax_{};
};

// The effect context's finishing options for these settings (the tile is the
// 256 x 256 paper of the current texture number, or null when none is loaded).
FinishingOptions MakeFinishingOptions(const FinishingSettings& settings, const Bitmap24* tile);

// Tile t (0..9) of the 1280 x 512 texture sheet: column t mod 5, row t div 5.
Bitmap24 CutTextureTile(const Bitmap24& sheet, int t);

}  // namespace vm

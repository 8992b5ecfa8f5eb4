/*
 * Models the resize window. Each handler takes the text or bar position just changed on one axis,
 * repairs it and derives that axis's other two controls. Synchronize then lets the other axis
 * follow when the ratio is kept. Axis bundles references to one side's fields, so Typed,
 * PercentTyped and BarMoved serve width and height alike. Activate must run first: it sets the
 * source sizes that every percent divides by and every bar limit scales with, and it holds them at
 * least 1 so those divisions are never by zero.
 */
#include "engine/ResizeForm.h"

#include <algorithm>
#include <cstdint>

namespace vm {

namespace {

// The value of an all-digit text, held at `cap` (so a long run of digits cannot overflow).
int64_t DigitsValue(const std::string& text, int64_t cap) {
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Returning cap + 1 as soon as the value passes cap stops before int64 overflow and tells
        // the caller the text went beyond the cap.
        if (value > cap) return cap + 1;
    }
    return value;
}

}  // namespace

bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One direction of the form: its source side, its boxes and its scroll bar.
struct ResizeForm::Axis {
    bool Width;
    int Source;
    std::string& Text;
    std::string& Percent;
    int& Bar;
};

ResizeForm::Axis ResizeForm::WidthAxis() {
    return {true, sw_, WidthText, WidthPercentText, WidthBar};
}

ResizeForm::Axis ResizeForm::HeightAxis() {
    return {false, sh_, HeightText, HeightPercentText, HeightBar};
}

void ResizeForm::Activate(int sourceWidth, int sourceHeight) {
    sw_ = std::max(sourceWidth, 1);
    sh_ = std::max(sourceHeight, 1);
    WidthText = std::to_string(sw_);
    HeightText = std::to_string(sh_);
    WidthPercentText = std::to_string(100);
    HeightPercentText = std::to_string(100);
    WidthBar = sw_;
    HeightBar = sh_;
    DesktopSize = false;
    KeepRatio = true;
}

void ResizeForm::Synchronize(bool afterWidthChange) {
    if (!KeepRatio) return;
    // Values are capped just above three times the source, the top of the scroll bar.
    const int64_t width = DigitsValue(WidthText, 3LL * sw_);
    const int64_t height = DigitsValue(HeightText, 3LL * sh_);
    if (afterWidthChange) {
        // The ratio is kept in thousandths. A width of 300 on a 200 x 100 source gives 300 * 1000
        // / 200 = 1500, then * 100 = 150000, then / 1000 = 150.
        HeightText = std::to_string(width * 1000 / sw_ * sh_ / 1000);
        // The percent is copied rather than recomputed, so both percent boxes show the same value.
        HeightPercentText = WidthPercentText;
    } else {
        WidthText = std::to_string(height * 1000 / sh_ * sw_ / 1000);
        WidthPercentText = HeightPercentText;
    }
    // Scroll bars hold their positions inside 1 .. 3 x the source.
    WidthBar = static_cast<int>(
        std::clamp<int64_t>(DigitsValue(WidthText, 3LL * sw_), 1, BarMaximumWidth()));
    HeightBar = static_cast<int>(
        std::clamp<int64_t>(DigitsValue(HeightText, 3LL * sh_), 1, BarMaximumHeight()));
}

void ResizeForm::Typed(Axis axis) {
    if (!AllDigits(axis.Text)) {
        // A box holding any non-digit resets its whole axis to the source size and 100 % before
        // the steps below run.
        axis.Text = std::to_string(axis.Source);
        axis.Bar = axis.Source;
        axis.Percent = std::to_string(100);
    }
    // An empty box is read as 0.
    if (axis.Text.empty()) axis.Text = std::to_string(0);
    const int64_t limit = 3LL * axis.Source;
    int64_t value = DigitsValue(axis.Text, limit);
    if (value > limit) value = limit;
    axis.Text = std::to_string(value);
    // The bar cannot go below 1, so a typed 0 stays in the box while the bar sits at 1.
    axis.Bar = static_cast<int>(std::max<int64_t>(value, 1));
    // Example: 450 typed on a 300-pixel source gives 150 %.
    axis.Percent = std::to_string(value * 100 / axis.Source);
    Synchronize(axis.Width);
    DesktopSize = false;
}

void ResizeForm::PercentTyped(Axis axis) {
    if (!AllDigits(axis.Percent)) {
        axis.Text = std::to_string(axis.Source);
        axis.Bar = axis.Source;
        axis.Percent = std::to_string(100);
    }
    if (axis.Percent.empty()) axis.Percent = std::to_string(0);
    int64_t percent = DigitsValue(axis.Percent, 300);
    if (percent > 300) percent = 300;
    axis.Percent = std::to_string(percent);
    // Example: 50 % of a 333-pixel source gives 166, which is written into the pixel box as well.
    axis.Bar = static_cast<int>(std::max<int64_t>(percent * axis.Source / 100, 1));
    axis.Text = std::to_string(axis.Bar);
    Synchronize(axis.Width);
    DesktopSize = false;
}

void ResizeForm::BarMoved(Axis axis, int position) {
    // Example: a position of 1200 on a 300-pixel source becomes 900.
    axis.Bar = std::clamp(position, 1, 3 * axis.Source);
    axis.Text = std::to_string(axis.Bar);
    axis.Percent = std::to_string(static_cast<int64_t>(axis.Bar) * 100 / axis.Source);
    Synchronize(axis.Width);
    DesktopSize = false;
}

void ResizeForm::WidthTyped() {
    Typed(WidthAxis());
}
void ResizeForm::HeightTyped() {
    Typed(HeightAxis());
}
void ResizeForm::WidthPercentTyped() {
    PercentTyped(WidthAxis());
}
void ResizeForm::HeightPercentTyped() {
    PercentTyped(HeightAxis());
}
void ResizeForm::WidthBarMoved(int position) {
    BarMoved(WidthAxis(), position);
}
void ResizeForm::HeightBarMoved(int position) {
    BarMoved(HeightAxis(), position);
}

void ResizeForm::SetKeepRatio(bool on) {
    KeepRatio = on;
    if (!on) return;
    // Ticking the box makes the height follow the current width at once.
    Synchronize(true);
    DesktopSize = false;
}

void ResizeForm::SetDesktopSize(bool on, int desktopWidth, int desktopHeight) {
    DesktopSize = on;
    if (!on) return;
    // The desktop size need not keep the source ratio, so the ratio box is unticked. The boxes
    // show the desktop size as it is, while the bars are held within 1 .. 3 x the source.
    KeepRatio = false;
    WidthText = std::to_string(desktopWidth);
    HeightText = std::to_string(desktopHeight);
    WidthBar = std::clamp(desktopWidth, 1, BarMaximumWidth());
    HeightBar = std::clamp(desktopHeight, 1, BarMaximumHeight());
    WidthPercentText = std::to_string(static_cast<int64_t>(desktopWidth) * 100 / sw_);
    HeightPercentText = std::to_string(static_cast<int64_t>(desktopHeight) * 100 / sh_);
}

PictureSize ResizeForm::OkSize() {
    // An empty box also falls back to the source size, since AllDigits accepts empty text.
    if (!AllDigits(WidthText) || !AllDigits(HeightText) || WidthText.empty() ||
        HeightText.empty()) {
        WidthText = std::to_string(sw_);
        HeightText = std::to_string(sh_);
    }
    // Values beyond any picture are capped well above the limits, which then refuse them.
    constexpr int64_t kCap = 1'000'000;
    // Example: a box holding 2000000 comes back as 1000001.
    return {static_cast<int>(std::min(DigitsValue(WidthText, kCap), kCap + 1)),
            static_cast<int>(std::min(DigitsValue(HeightText, kCap), kCap + 1))};
}

}  // namespace vm

#include "engine/PictureLimits.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "core/Bitmap24.h"
#include "core/Errors.h"
#include "core/Resample.h"
#include "effects/sketch/HalftoneLines.h"
#include "effects/sketch/PencilSketch.h"

namespace vm {

namespace {

bool WithinRow(int64_t width) {
    return width < kMaxRowPixels;
}

bool WithinRowTable(int64_t height) {
    return height <= kMaxRowTable;
}

// The largest value in 1..upTo for which fits holds, 0 when none does; fits is taken to
// hold for every value below one for which it holds.
template <typename Fits>
int LargestFitting(int upTo, Fits fits) {
    if (upTo < 1 || !fits(1)) return 0;
    int lo = 1, hi = upTo;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// The pieces one after another (GCC 12 warns wrongly about chains of + on strings).
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view piece : pieces) out.append(piece);
    return out;
}

// The size of a picture turned by angle degrees; nullopt when the turn itself would be
// wider than a row may be (RotatedSizeFor refuses those).
std::optional<RotatedSize> Turned(int width, int height, int angle) {
    try {
        return RotatedSizeFor(width, height, angle);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

std::string WithThousands(int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The local-contrast step pads its picture by 9 on every side.
constexpr int kLocalContrastPad = 18;

int MedianPaintingMargin(const ParameterSet& slots) {
    // The median window is slot 1 + 1 pixels wide, kept within 2..11, and pads the
    // picture by its width on every side; the local-contrast step that follows by 9.
    const int64_t window = std::clamp<int64_t>(int64_t{slots[1]} + 1, 2, 11);
    return static_cast<int>(std::max<int64_t>(2 * window, kLocalContrastPad));
}

bool PencilSketchFits(int width, int height, const ParameterSet&) {
    // The turned picture goes through the local-contrast step.
    const auto turned = Turned(width, height, kPencilSketchAngle);
    return turned && WithinRow(int64_t{turned->Width} + kLocalContrastPad) &&
           WithinRowTable(int64_t{turned->Height} + kLocalContrastPad);
}

bool HalftoneLinesFit(int width, int height, const ParameterSet& slots) {
    const int m = kHalftoneMargin;
    const int angle = slots[1];
    if (!WithinRow(int64_t{width} + 2 * m) || !WithinRowTable(height)) return false;
    const auto turned = Turned(width + 2 * m, height + 2 * m, angle);
    if (!turned || !WithinRow(turned->Width)) return false;
    const auto back = Turned(turned->Width, turned->Height, -angle);
    return back && WithinRow(back->Width);
}

std::string PictureLimitMessage(const StyleFacts& style, int width, int height,
                                const ParameterSet& slots) {
    const PictureNeeds& needs = style.Needs;
    const int margin = needs.MarginFor ? needs.MarginFor(slots) : needs.Margin;
    const std::string w = WithThousands(width), h = WithThousands(height);
    if (margin > 0) {
        const int maxWidth = kMaxRowPixels - 1 - margin;
        const int maxHeight = kMaxRowTable - margin;
        if (width > maxWidth)
            return Join({"This style can draw pictures up to ", WithThousands(maxWidth),
                         " pixels wide; this one is ", w, " pixels wide."});
        if (height > maxHeight)
            return Join({"This style can draw pictures up to ", WithThousands(maxHeight),
                         " pixels tall; this one is ", h, " pixels tall."});
    }
    if (needs.Fits && width > 0 && height > 0 && !needs.Fits(width, height, slots)) {
        // What fits depends on both sides: say what would at this height, or else at
        // this width.
        const int widest =
            LargestFitting(width, [&](int x) { return needs.Fits(x, height, slots); });
        if (widest > 0)
            return Join({"This style turns the picture while it draws; at ", h,
                         " pixels tall it can draw pictures up to ", WithThousands(widest),
                         " pixels wide, and this one is ", w, " pixels wide."});
        const int tallest =
            LargestFitting(height, [&](int y) { return needs.Fits(width, y, slots); });
        if (tallest > 0)
            return Join({"This style turns the picture while it draws; at ", w,
                         " pixels wide it can draw pictures up to ", WithThousands(tallest),
                         " pixels tall, and this one is ", h, " pixels tall."});
        return Join({"This style turns the picture while it draws and cannot draw a picture of ", w,
                     " x ", h, " pixels."});
    }
    return {};
}

void RequirePictureFitsStyle(int styleCode, int width, int height, const ParameterSet& slots) {
    const std::string message = PictureLimitMessage(StyleFactsFor(styleCode), width, height, slots);
    if (!message.empty()) throw ImageLimitError(message);
}

}  // namespace vm

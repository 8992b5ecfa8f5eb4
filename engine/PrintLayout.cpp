/*
 * Integer page geometry for the print preview and the printer. The resolution factors turn screen
 * pixels into printer dots, FullPageScale and ApplyPlacement choose the scale and offsets, and
 * PreviewPageSize gives the small page on which PreviewPictureRect places the picture.
 * PrintedPictureRect uses that small page to carry the offsets onto the real page. Products are
 * taken in 64 bits, AtLeastOne keeps every divisor at least 1, and ToInt brings results back to
 * int by clamping rather than wrapping.
 */
#include "engine/PrintLayout.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vm {

namespace {

// Page sizes, resolutions and picture sizes are far below these bounds, but a product of
// three of them is not below the 32-bit range; sums are made in 64 bits and the results
// kept within int.
int ToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

int64_t AtLeastOne(int64_t value) {
    return std::max<int64_t>(value, 1);
}

}  // namespace

int ResolutionFactorX(const PrintPage& page) {
    // This is integer division: 600 dpi over 96 gives 6, while a 72 dpi printer gives 0, which is
    // lifted to 1.
    return ToInt(AtLeastOne(page.PrinterDpiX / AtLeastOne(page.ScreenDpiX)));
}

int ResolutionFactorY(const PrintPage& page) {
    return ToInt(AtLeastOne(page.PrinterDpiY / AtLeastOne(page.ScreenDpiY)));
}

int FullPageScale(const PrintPage& page, int pictureWidth, int pictureHeight) {
    const int64_t w = AtLeastOne(pictureWidth);
    const int64_t h = AtLeastOne(pictureHeight);
    // Example: a page 4800 dots wide, factor 6 and a 400 x 300 picture give 4800 * 100 / (6 * 400)
    // = 200, and less 5 that is 195 per cent.
    const int64_t scale = h > w ? int64_t{page.Height} * 100 / (ResolutionFactorY(page) * h) - 5
                                : int64_t{page.Width} * 100 / (ResolutionFactorX(page) * w) - 5;
    return ToInt(std::clamp<int64_t>(scale, kMinPrintScale, kMaxPrintScale));
}

bool ParseScaleText(std::string_view text, int& scale) {
    const auto trim = [&text] {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    };
    trim();
    // Only one final percent sign is removed, with spaces trimmed on both sides of it, so " 50 % "
    // reads as 50.
    if (!text.empty() && text.back() == '%') text.remove_suffix(1);
    trim();
    // A lone "+" is kept so that from_chars, which takes no leading plus, rejects it.
    if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end) {
        // A number too long for int is still a number: it lies beyond the range.
        if (error == std::errc::result_out_of_range && last == end) {
            // Example: "99999999999" gives 1000 and "-99999999999" gives 5, instead of being
            // refused.
            scale = text.front() == '-' ? kMinPrintScale : kMaxPrintScale;
            return true;
        }
        return false;
    }
    scale = std::clamp(value, kMinPrintScale, kMaxPrintScale);
    return true;
}

void ApplyPlacement(PrintSettings& settings, const PrintPage& page, int pictureWidth,
                    int pictureHeight) {
    // A user-defined placement keeps both scale and offsets; Centre clears only the offsets.
    if (settings.Placement == PrintPlacement::UserDefined) return;
    settings.OffsetX = 0;
    settings.OffsetY = 0;
    if (settings.Placement == PrintPlacement::FullPage)
        settings.Scale = FullPageScale(page, pictureWidth, pictureHeight);
}

PageSize PreviewPageSize(const PrintPage& page, bool landscape) {
    if (page.Width <= 0 || page.Height <= 0) return {};
    // A page more than a hundred times wider than high would make r 0.
    const int64_t r = AtLeastOne(int64_t{page.Height} * 100 / page.Width);
    if (landscape) return {ToInt(13000 / r), kPreviewPageSide};
    return {kPreviewPageSide, ToInt(kPreviewPageSide * r / 100)};
}

PageRect PreviewPictureRect(const PrintPage& page, const PrintSettings& settings, int pictureWidth,
                            int pictureHeight) {
    const PageSize paper = PreviewPageSize(page, settings.Landscape);
    if (paper.Width == 0) return {};
    // kx is page dots per 100 picture pixels, so paper.Width * 100 / kx is the picture shrunk as
    // the page is shrunk. Example: page 4800, picture 400, paper 130 give kx 1200 and then 10;
    // factor 6 and scale 100 make w = 60 and Left = 35 plus the offset.
    const int64_t kx = AtLeastOne(int64_t{page.Width} * 100 / AtLeastOne(pictureWidth));
    const int64_t ky = AtLeastOne(int64_t{page.Height} * 100 / AtLeastOne(pictureHeight));
    const int64_t w =
        settings.Scale * (ResolutionFactorX(page) * (int64_t{paper.Width} * 100 / kx)) / 100;
    const int64_t h =
        settings.Scale * (ResolutionFactorY(page) * (int64_t{paper.Height} * 100 / ky)) / 100;
    return {ToInt((paper.Width - w) / 2 + settings.OffsetX),
            ToInt((paper.Height - h) / 2 + settings.OffsetY), ToInt(w), ToInt(h)};
}

PageRect PrintedPictureRect(const PrintPage& page, const PrintSettings& settings, int pictureWidth,
                            int pictureHeight) {
    const PageSize paper = PreviewPageSize(page, settings.Landscape);
    if (paper.Width == 0) return {};
    // Offsets in preview pixels grow with the page and are kept times 100 until the final
    // division. Offset 10 on a 130-wide preview of a 4800-dot page gives 4800 * 100 * 10 / 130 =
    // 36923, then 369 dots.
    const int64_t dx = int64_t{page.Width} * 100 * settings.OffsetX / AtLeastOne(paper.Width);
    const int64_t dy = int64_t{page.Height} * 100 * settings.OffsetY / AtLeastOne(paper.Height);
    // This is the width in dots at the screen's pixel size times the scale, then 94 % of it: 400
    // pixels, factor 6 and scale 100 give 2400, then 2256.
    const int64_t g =
        (int64_t{ResolutionFactorX(page)} * pictureWidth * settings.Scale / 100) * 94 / 100;
    const int64_t h =
        (int64_t{ResolutionFactorY(page)} * pictureHeight * settings.Scale / 100) * 94 / 100;
    return {ToInt((page.Width - g) / 2 + dx / 100), ToInt((page.Height - h) / 2 + dy / 100),
            ToInt(g), ToInt(h)};
}

}  // namespace vm

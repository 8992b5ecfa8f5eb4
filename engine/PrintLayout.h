#pragma once
// The page arithmetic of the print preview and of printing: the small page drawn in the
// preview window, the full-page scale, and where the picture lands on the preview page
// and on the printed page. All in integers, as the preview and the printer count them.
#include <cstdint>
#include <string_view>

namespace vm {

inline constexpr int kMinPrintScale = 5;
inline constexpr int kMaxPrintScale = 1000;
inline constexpr int kMinPrintOffset = -200;
inline constexpr int kMaxPrintOffset = 200;
// The long side of the preview's page picture (its width in portrait, its height in
// landscape).
inline constexpr int kPreviewPageSide = 130;
// The shadow of the preview page lies this far right and down.
inline constexpr int kPreviewShadowOffset = 7;

enum class PrintPlacement { FullPage, Centre, UserDefined };

// The printer's printable page and resolutions, and the screen's.
struct PrintPage {
    int Width = 0;   // printable width in printer dots
    int Height = 0;  // printable height in printer dots
    int PrinterDpiX = 0, PrinterDpiY = 0;
    int ScreenDpiX = 96, ScreenDpiY = 96;
};

struct PrintSettings {
    bool Landscape = false;
    int Scale = 100;  // per cent, kMinPrintScale .. kMaxPrintScale
    int OffsetX = 0;  // preview pixels, kMinPrintOffset .. kMaxPrintOffset
    int OffsetY = 0;
    PrintPlacement Placement = PrintPlacement::Centre;
};

struct PageRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const PageRect&) const = default;
};

struct PageSize {
    int Width = 0, Height = 0;
    bool operator==(const PageSize&) const = default;
};

// Printer dots per screen pixel: the printer's resolution div the screen's, at least 1
// (a printer coarser than the screen would otherwise make every size 0).
int ResolutionFactorX(const PrintPage& page);
int ResolutionFactorY(const PrintPage& page);

// The scale at which the picture's longer side fills the page, less 5 points: by the
// height when the picture is higher than wide, else by the width. Kept within
// kMinPrintScale .. kMaxPrintScale, the range of the scale control.
int FullPageScale(const PrintPage& page, int pictureWidth, int pictureHeight);

// A scale typed by the user: the text without a final "%" read as a decimal integer and
// kept within the scale range; false, with scale unchanged, for text that is not a number.
bool ParseScaleText(std::string_view text, int& scale);

// What the placement mode fixes: "Full page" the full-page scale and no offsets, "Center
// image" no offsets; a user-defined position keeps both.
void ApplyPlacement(PrintSettings& settings, const PrintPage& page, int pictureWidth,
                    int pictureHeight);

// The preview's page picture: 130 pixels wide in portrait (its height in the page's
// proportion), 130 high in landscape. Empty for a page without size.
PageSize PreviewPageSize(const PrintPage& page, bool landscape);

// Where the picture is drawn on the preview's page picture (coordinates on that page).
PageRect PreviewPictureRect(const PrintPage& page, const PrintSettings& settings, int pictureWidth,
                            int pictureHeight);

// Where the picture is printed on the page, in printer dots: at 94 % of the size that keeps
// the screen's pixel size on paper times the scale, centred, moved by the offsets (which
// are preview pixels and scale with the page).
PageRect PrintedPictureRect(const PrintPage& page, const PrintSettings& settings, int pictureWidth,
                            int pictureHeight);

}  // namespace vm

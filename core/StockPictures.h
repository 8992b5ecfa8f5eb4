#pragma once
// The picture store: every stock picture that effects and windows read as data.
// The pictures are PNG files under assets/, drawn by tools/stockgen and linked into
// the program, so the program, the tests and an installed copy all find them
// without any configuration. Each picture is decoded the first time it is asked for.
#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "core/Bitmap24.h"
#include "core/PaperTexture.h"

namespace vm {

enum class StockPicture : uint8_t {
    WatercolourTexture,         // 1024 x 768 grey, source of WatercolourTextureTable
    ImpastoTexture,             // 1024 x 768 grey, source of ImpastoTextureTable
    PencilGrain,                // 512 x 166 grey, ramp dark to light with cross-hatching
    Form4ImageList1,            // 1280 x 512 grey, ten 256 x 256 paper textures
    PenInkAtlas,                // 300 x 600 grey, nine 100 x 200 hatching tiles, dark first
    PencilBrush,                // 500 x 500 grey, patch of diagonal pencil strokes
    PencilStroke,               // 100 x 100 grey, straight horizontal pencil line
    PencilStroke2,              // 100 x 100 grey, arched tapered stroke
    RepositoryPencilImageList,  // 1280 x 410 grey, ten 256 x 205 shading tiles, dark first
    Form1ImageList2,            // 1250 x 2000 grey, forty 250 x 250 brush tips
    PaintBrush3D,               // 94 x 95 grey with alpha, the painting-10 brush
    OldPaper,                   // 1452 x 1032 grey, the picture store's old-paper Image1
    FrameA,                     // the frame pictures, landscape, light opening
    FrameB,
    FrameC,
    FrameD,
    FrameE,
    FrameF,
    FrameG,
    FrameH,
    FrameJ,
    FrameK,
    FrameL,
    FrameM,
    FrameN,
    Image10,        // 1920 x 1080 backdrop of the Charcoal and Obsidian styles
    Image11,        // 1920 x 1200 backdrop of the Slate style
    HoverFrame,     // 48 x 48 with alpha, the tool bar's hover frame
    ManualBrush,    // 200 x 200 grey, the manual-brush window's brush shape
    StartupSource,  // 1200 x 800 colour, the source panel's start-up photograph
    StartupResult,  // 1200 x 800 colour, the result panel's start-up drawing
    MaxShortcut,    // 28 x 14 colour, the "MAX" shortcut picture
    BusyCover,      // 256 x 256 with alpha, laid (stretched) over the result while busy
    BusyIndicator,  // 768 x 64 with alpha, twelve 64 x 64 animation frames left to right
};

inline constexpr int kStockPictureCount = static_cast<int>(StockPicture::BusyIndicator) + 1;

enum class StockKind : uint8_t { Grey, Colour };

struct StockPictureInfo {
    StockPicture id;
    const char* file;  // name under assets/, without ".png"; the alpha plane is file + "_alpha"
    int width;
    int height;
    StockKind kind;
    bool alpha;
};

// In enum order. Grey pictures hold equal red, green and blue once decoded.
inline constexpr std::array<StockPictureInfo, kStockPictureCount> kStockPictureTable{{
    {StockPicture::WatercolourTexture, "watercolour_texture", 1024, 768, StockKind::Grey, false},
    {StockPicture::ImpastoTexture, "impasto_texture", 1024, 768, StockKind::Grey, false},
    {StockPicture::PencilGrain, "pencil_grain", 512, 166, StockKind::Grey, false},
    {StockPicture::Form4ImageList1, "paper_textures", 1280, 512, StockKind::Grey, false},
    {StockPicture::PenInkAtlas, "pen_ink_atlas", 300, 600, StockKind::Grey, false},
    {StockPicture::PencilBrush, "pencil_brush", 500, 500, StockKind::Grey, false},
    {StockPicture::PencilStroke, "pencil_stroke", 100, 100, StockKind::Grey, false},
    {StockPicture::PencilStroke2, "pencil_stroke2", 100, 100, StockKind::Grey, false},
    {StockPicture::RepositoryPencilImageList, "pencil_shading_atlas", 1280, 410, StockKind::Grey,
     false},
    {StockPicture::Form1ImageList2, "brush_tips", 1250, 2000, StockKind::Grey, false},
    {StockPicture::PaintBrush3D, "paint_brush_3d", 94, 95, StockKind::Grey, true},
    {StockPicture::OldPaper, "old_paper", 1452, 1032, StockKind::Grey, false},
    {StockPicture::FrameA, "frame_a", 1500, 1125, StockKind::Colour, false},
    {StockPicture::FrameB, "frame_b", 1500, 1125, StockKind::Colour, false},
    {StockPicture::FrameC, "frame_c", 1500, 1125, StockKind::Colour, false},
    {StockPicture::FrameD, "frame_d", 1500, 1125, StockKind::Colour, false},
    {StockPicture::FrameE, "frame_e", 1500, 1125, StockKind::Colour, false},
    {StockPicture::FrameF, "frame_f", 2551, 1945, StockKind::Colour, false},
    {StockPicture::FrameG, "frame_g", 892, 600, StockKind::Colour, false},
    {StockPicture::FrameH, "frame_h", 799, 598, StockKind::Colour, false},
    {StockPicture::FrameJ, "frame_j", 1800, 1453, StockKind::Colour, false},
    {StockPicture::FrameK, "frame_k", 1796, 1496, StockKind::Colour, false},
    {StockPicture::FrameL, "frame_l", 1800, 1475, StockKind::Colour, false},
    {StockPicture::FrameM, "frame_m", 1800, 1514, StockKind::Colour, false},
    {StockPicture::FrameN, "frame_n", 1800, 1466, StockKind::Colour, false},
    {StockPicture::Image10, "backdrop_charcoal", 1920, 1080, StockKind::Colour, false},
    {StockPicture::Image11, "backdrop_slate", 1920, 1200, StockKind::Colour, false},
    {StockPicture::HoverFrame, "hover_frame", 48, 48, StockKind::Colour, true},
    {StockPicture::ManualBrush, "manual_brush", 200, 200, StockKind::Grey, false},
    {StockPicture::StartupSource, "startup_source", 1200, 800, StockKind::Colour, false},
    {StockPicture::StartupResult, "startup_result", 1200, 800, StockKind::Colour, false},
    {StockPicture::MaxShortcut, "max_shortcut", 28, 14, StockKind::Colour, false},
    {StockPicture::BusyCover, "busy_cover", 256, 256, StockKind::Colour, true},
    {StockPicture::BusyIndicator, "busy_indicator", 768, 64, StockKind::Colour, true},
}};

constexpr const StockPictureInfo& StockInfo(StockPicture id) {
    return kStockPictureTable[static_cast<size_t>(id)];
}

// Tile layouts of the sheets.
inline constexpr int kPaperTextureCount = 10;  // Form4ImageList1: 5 columns, 2 rows of 256 x 256
inline constexpr int kPaperTextureSide = 256;
inline constexpr int kHatchTileCount = 9;  // PenInkAtlas: 3 columns, 3 rows of 100 x 200
inline constexpr int kHatchTileWidth = 100;
inline constexpr int kHatchTileHeight = 200;
inline constexpr int kShadingTileCount = 10;  // RepositoryPencilImageList: 5 x 2 of 256 x 205
inline constexpr int kShadingTileWidth = 256;
inline constexpr int kShadingTileHeight = 205;
inline constexpr int kBrushTipCount = 40;  // Form1ImageList2: 5 columns, 8 rows of 250 x 250
inline constexpr int kBrushTipSide = 250;
inline constexpr int kBusyIndicatorFrames = 12;  // BusyIndicator: frames of 64 x 64, left to right
inline constexpr int kBusyIndicatorSide = 64;

class StockPictures {
  public:
    StockPictures() = default;
    StockPictures(const StockPictures&) = delete;
    StockPictures& operator=(const StockPictures&) = delete;

    // The store of the program; its pictures are decoded on first use and kept.
    static const StockPictures& Shared();

    // The picture as a 24-bit image (grey pictures have equal channels).
    const Bitmap24& Get(StockPicture id) const;
    // One byte per pixel, rows from the top, for the pictures with an alpha channel;
    // empty for the others.
    const std::vector<uint8_t>& Alpha(StockPicture id) const;

    // The encoded PNG bytes linked into the program.
    static std::span<const uint8_t> EncodedPng(StockPicture id);
    static std::span<const uint8_t> EncodedAlphaPng(StockPicture id);

    // Tile t (0..9) of the paper-texture sheet: column t mod 5, row t div 5.
    Bitmap24 PaperTexture(int t) const;
    // The frame pictures chosen by realistic numbers 1..12 and coloured numbers 1..5;
    // any other number chooses frame A.
    static StockPicture RealisticFrame(int number);
    static StockPicture ColouredFrame(int number);

  private:
    struct Slot {
        std::once_flag once;
        Bitmap24 image;
        std::vector<uint8_t> alpha;
    };
    mutable std::array<Slot, kStockPictureCount> slots_;
    const Slot& Load(StockPicture id) const;
};

// Copies the rectangle (left, top, left + width, top + height) of a sheet.
Bitmap24 CutTile(const Bitmap24& sheet, int left, int top, int width, int height);

// The watercolour and impasto tables filled once from the shared store's
// texture pictures (thread-safe).
const PaintTextures& StockPaintTextures();

}  // namespace vm

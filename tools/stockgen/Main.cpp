// stockgen: draws every stock picture into assets/, and makes review sheets of them.
//
//   stockgen generate ASSET_DIR [FILE_NAME ...]   draw all pictures (or the named ones)
//   stockgen contact-sheet ASSET_DIR OUT.png       all pictures side by side in one PNG
//   stockgen crop IN.png X Y W H SCALE OUT.png     a part of a picture, enlarged
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "tools/stockgen/Pictures.h"

using namespace stockgen;

namespace {

// Maps each stock picture id to the function that draws it; an id without a case of its own falls
// to MakeFrame, which receives the id.
Picture Draw(vm::StockPicture id, const std::string& dir) {
    using vm::StockPicture;
    switch (id) {
        case StockPicture::WatercolourTexture:
            return MakeWatercolourTexture();
        case StockPicture::ImpastoTexture:
            return MakeImpastoTexture();
        case StockPicture::PencilGrain:
            return MakePencilGrain();
        case StockPicture::Form4ImageList1:
            return MakePaperTextures();
        case StockPicture::PenInkAtlas:
            return MakePenInkAtlas();
        case StockPicture::PencilBrush:
            return MakePencilBrush();
        case StockPicture::PencilStroke:
            return MakePencilStroke();
        case StockPicture::PencilStroke2:
            return MakePencilStroke2();
        case StockPicture::RepositoryPencilImageList:
            return MakePencilShadingAtlas();
        case StockPicture::Form1ImageList2:
            return MakeBrushTips();
        case StockPicture::PaintBrush3D:
            return MakePaintBrush3D();
        case StockPicture::OldPaper:
            return MakeOldPaper();
        case StockPicture::Image10:
            return MakeBackdrop(false);
        case StockPicture::Image11:
            return MakeBackdrop(true);
        case StockPicture::HoverFrame:
            return MakeHoverFrame();
        case StockPicture::ManualBrush:
            return MakeManualBrush();
        case StockPicture::StartupSource:
            return MakeStartupSource();
        // This case reads the StartupSource PNG already in dir rather than drawing it. A run that
        // regenerates both pictures uses the new source only if kStockPictureTable lists
        // StartupSource first.
        case StockPicture::StartupResult:
            // The result is drawn from the committed source picture, so it always matches it.
            return MakeStartupResult(
                ReadPng(dir + "/" + vm::StockInfo(StockPicture::StartupSource).file + ".png"));
        case StockPicture::MaxShortcut:
            return MakeMaxShortcut();
        case StockPicture::BusyCover:
            return MakeBusyCover();
        case StockPicture::BusyIndicator:
            return MakeBusyIndicator();
        default:
            return MakeFrame(id);
    }
}

// Walks kStockPictureTable in order, drawing every entry, or only the entries whose file names are
// listed when only is non-empty; listed names that match no entry are ignored silently. Returns 1
// at the first picture that fails its check, after the earlier pictures have been written.
int Generate(const std::string& dir, const std::vector<std::string>& only) {
    for (const vm::StockPictureInfo& info : vm::kStockPictureTable) {
        if (!only.empty() && std::find(only.begin(), only.end(), info.file) == only.end()) continue;
        Picture p = Draw(info.id, dir);
        const bool grey = info.kind == vm::StockKind::Grey;
        // The table entry is the contract: the size must match, a Grey kind must come back with
        // one channel and any other kind with more, and an alpha plane must be present exactly
        // when info.alpha is set.
        if (p.w != info.width || p.h != info.height || (p.channels == 1) != grey ||
            p.alpha.empty() == info.alpha) {
            std::fprintf(stderr, "%s: drew %d x %d with %d channels, expected %d x %d\n", info.file,
                         p.w, p.h, p.channels, info.width, info.height);
            return 1;
        }
        WritePng(dir + "/" + info.file + ".png", p);
        if (info.alpha) {
            // The alpha plane goes to a separate one-channel PNG with an _alpha suffix, the name
            // ContactSheet reads back.
            Picture a{p.w, p.h, 1, p.alpha, {}};
            WritePng(dir + "/" + info.file + "_alpha.png", a);
        }
        std::printf("%-22s %5d x %-5d\n", info.file, p.w, p.h);
        // Flushing after each line keeps the progress visible through a pipe when a later picture
        // is slow or throws.
        std::fflush(stdout);
    }
    return 0;
}

// Area-average scaling (or pixel repetition when enlarging) into a 3-channel picture.
Picture Scaled(const Picture& p, const Picture* alpha, int w, int h) {
    Picture out{w, h, 3, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3), {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Source span for output column x. With p.w = 10 and w = 4, column 1 averages source
            // columns 2..4 (x0 = 2, x1 = 5). When enlarging, with p.w = 2 and w = 4, column 1 gets
            // x0 = 0, and the max forces x1 = 1, so one pixel repeats.
            const int x0 = x * p.w / w, x1 = std::max(x0 + 1, (x + 1) * p.w / w);
            const int y0 = y * p.h / h, y1 = std::max(y0 + 1, (y + 1) * p.h / h);
            double sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const size_t i = static_cast<size_t>(sy) * p.w + sx;
                    // alpha is indexed by the same pixel i, so it must have the colour picture's
                    // size.
                    double a = alpha ? alpha->px[i] / 255.0 : 1.0;
                    // Transparent parts over a checkerboard.
                    const double bg = (((x / 8) + (y / 8)) & 1) ? 150 : 110;
                    for (int c = 0; c < 3; ++c) {
                        const double v = p.channels == 1 ? p.px[i] : p.px[i * 3 + c];
                        sum[c] += a * v + (1 - a) * bg;
                    }
                }
            // n is the span's pixel count; adding 0.5 before the cast rounds the average.
            const double n = static_cast<double>(x1 - x0) * (y1 - y0);
            for (int c = 0; c < 3; ++c)
                out.px[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint8_t>(sum[c] / n + 0.5);
        }
    return out;
}

// Reads every table entry's PNG back from dir, so generate must already have written the full set.
// Each picture becomes a thumbnail, placed in table order on a sheet 2600 pixels wide.
int ContactSheet(const std::string& dir, const std::string& outPath) {
    const int sheetW = 2600, rowH = 300, gap = 12;
    std::vector<Picture> thumbs;
    for (const vm::StockPictureInfo& info : vm::kStockPictureTable) {
        const Picture p = ReadPng(dir + "/" + info.file + ".png");
        Picture a;
        if (info.alpha) a = ReadPng(dir + "/" + info.file + "_alpha.png");
        int h = rowH, w = std::max(1, p.w * rowH / p.h);
        if (p.h < rowH / 3) {  // small pictures: enlarge by whole steps so pixels stay sharp
            // k is the largest whole factor that keeps the height at most 100 rows: a 32-row
            // picture gets k = 3 and becomes 96 rows.
            const int k = std::max(1, (rowH / 3) / p.h);
            w = p.w * k;
            h = p.h * k;
        }
        // Pictures that would overflow are shrunk to the inner width of 2576 pixels, with the
        // height rescaled from the source aspect.
        if (w > sheetW - 2 * gap) {
            w = sheetW - 2 * gap;
            h = p.h * w / p.w;
        }
        thumbs.push_back(Scaled(p, info.alpha ? &a : nullptr, w, h));
    }
    // Shelf packing, left to right.
    std::vector<std::pair<int, int>> pos;
    int x = gap, y = gap, shelf = 0;
    for (const Picture& t : thumbs) {
        // A new shelf starts below the tallest thumbnail so far; the width cap above guarantees
        // that every thumbnail fits on an empty shelf.
        if (x + t.w + gap > sheetW) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        pos.push_back({x, y});
        x += t.w + gap;
        shelf = std::max(shelf, t.h);
    }
    const int sheetH = y + shelf + gap;
    Picture sheet{
        sheetW, sheetH, 3, std::vector<uint8_t>(static_cast<size_t>(sheetW) * sheetH * 3, 48), {}};
    // Whole rows are copied with memcpy, which relies on both the sheet and the thumbnails having
    // three channels, as Scaled always gives.
    for (size_t i = 0; i < thumbs.size(); ++i)
        for (int ty = 0; ty < thumbs[i].h; ++ty)
            std::memcpy(
                &sheet.px[(static_cast<size_t>(pos[i].second + ty) * sheetW + pos[i].first) * 3],
                &thumbs[i].px[static_cast<size_t>(ty) * thumbs[i].w * 3],
                static_cast<size_t>(thumbs[i].w) * 3);
    WritePng(outPath, sheet);
    return 0;
}

int Crop(const std::string& in, int x0, int y0, int w, int h, int scale, const std::string& out) {
    const Picture p = ReadPng(in);
    Picture c{w * scale,
              h * scale,
              3,
              std::vector<uint8_t>(static_cast<size_t>(w) * h * scale * scale * 3),
              {}};
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x) {
            // Out-of-range coordinates clamp to the nearest edge pixel. With scale 4, output
            // columns 0..3 all read source column x0, and columns 4..7 read x0 + 1.
            const int sx = std::clamp(x0 + x / scale, 0, p.w - 1),
                      sy = std::clamp(y0 + y / scale, 0, p.h - 1);
            const size_t i = static_cast<size_t>(sy) * p.w + sx;
            for (int k = 0; k < 3; ++k)
                c.px[(static_cast<size_t>(y) * c.w + x) * 3 + k] =
                    p.channels == 1 ? p.px[i] : p.px[i * 3 + k];
        }
    WritePng(out, c);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: stockgen generate ASSET_DIR [FILE_NAME ...]\n"
                 "       stockgen contact-sheet ASSET_DIR OUT.png\n"
                 "       stockgen crop IN.png X Y W H SCALE OUT.png\n");
    // 2 marks wrong arguments, set apart from 1 for a failed run.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc >= 3 && std::strcmp(argv[1], "generate") == 0)
            return Generate(argv[2], std::vector<std::string>(argv + 3, argv + argc));
        if (argc == 4 && std::strcmp(argv[1], "contact-sheet") == 0)
            return ContactSheet(argv[2], argv[3]);
        // The crop numbers go through std::atoi, so a non-numeric argument becomes 0 without an
        // error.
        if (argc == 9 && std::strcmp(argv[1], "crop") == 0)
            return Crop(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                        std::atoi(argv[6]), std::atoi(argv[7]), argv[8]);
        return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stockgen: %s\n", e.what());
        return 1;
    }
}

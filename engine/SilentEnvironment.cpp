// The silent mode's files: the program's codecs and pictures.
#include "core/PaperTexture.h"
#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/FrameFinishing.h"
#include "engine/SilentMode.h"

namespace vm {

HeadlessResources DefaultHeadlessResources(uint32_t seed) {
    const StockPictures& stock = StockPictures::Shared();
    HeadlessResources resources;
    resources.Stock = &stock;
    resources.Textures = &StockPaintTextures();
    resources.TextureSheet = &stock.Get(StockPicture::Form4ImageList1);
    resources.Frames = &StandardFrameFinisher();
    resources.Seed = seed;
    return resources;
}

HeadlessResources DefaultHeadlessResources() {
    return DefaultHeadlessResources(StartSeed());
}

SilentEnvironment DefaultSilentEnvironment() {
    static const JpegStateCodec codec;
    SilentEnvironment env;
    env.LoadPicture = [](const std::string& path) -> std::optional<Bitmap24> {
        if (!LoadImageFileFormat(path)) return std::nullopt;
        return LoadImageFile(path).Image;
    };
    // No density goes into the silent mode's file.
    env.WriteJpeg = [](const std::string& path, const Bitmap24& image) {
        SaveJpegFile(path, image, 0);
    };
    env.StartupSource = [] { return StockPictures::Shared().Get(StockPicture::StartupSource); };
    env.StartupResult = [] { return StockPictures::Shared().Get(StockPicture::StartupResult); };
    env.Codec = &codec;
    env.Resources = DefaultHeadlessResources();
    return env;
}

}  // namespace vm

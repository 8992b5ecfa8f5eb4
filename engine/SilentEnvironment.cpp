// The silent mode's files: the program's codecs and pictures.
#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"

namespace vm {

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
    env.Codec = &codec;
    env.Resources.Stock = &StockPictures::Shared();
    env.Resources.TextureSheet = &StockPictures::Shared().Get(StockPicture::Form4ImageList1);
    env.Resources.Seed = StartSeed();
    return env;
}

}  // namespace vm

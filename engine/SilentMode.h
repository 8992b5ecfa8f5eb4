#pragma once
// The silent mode: load one picture, draw it in one style with the given slot
// values and finishing switches, write a JPEG of quality 95 and end, with no
// window and no display. RunStyleHeadless is the same drawing run for tools.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bitmap24.h"
#include "core/PaperTexture.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/DrawingParameters.h"
#include "engine/DrawingRun.h"
#include "engine/StateCodec.h"

namespace vm {

// Arguments 4 to 13 of the silent mode, parsed.
struct SilentSettings {
    std::optional<int32_t> StyleNumber;                    // argument 4: StyleCode n - 1
    std::array<std::optional<int32_t>, kSlotCount> Slots;  // arguments 5..9, slot order
    bool SoftenEdges = false;                              // argument 10 is exactly "y"
    bool AddFrame = false;                                 // argument 11 is exactly "y"
    bool Texture = false;                                  // argument 12 is exactly "y"
    std::optional<int32_t> TextureNumber;                  // argument 13: texture n - 1
};

// Parses arguments 4..13 (fewer may be given; a missing one is empty). An argument
// 4 to 9 or 13 that is not a decimal integer is a ConversionError naming the argument,
// its role and why ("argument 4, the style number: 99999999999 is out of range").
SilentSettings ParseSilentSettings(std::span<const std::string> arguments4to13);

// Applies the settings in argument order through the same change handling as the
// sliders and check boxes: the style of code n - 1 is selected (a code outside 0..28
// is kept for the run, which then draws nothing), each slot value is clamped into its
// slider's range and stored for that style (StyleCode 10 and 11 pull slot 3 down to
// slot 4), the three boxes are set, and the texture number n - 1 (clamped into 0..9)
// becomes the texture index.
void ApplySilentSettings(const SilentSettings& settings, DrawingParameters& parameters);

// What a run needs besides the picture: stock pictures, paint textures, the texture
// sheet, the frame and text finishers, and the generator's seed.
struct HeadlessResources {
    const StockPictures* Stock = nullptr;
    const PaintTextures* Textures = nullptr;
    const Bitmap24* TextureSheet = nullptr;  // 1280 x 512, ten 256 x 256 tiles
    FrameFinisher* Frames = nullptr;
    TextFinisher* Text = nullptr;
    uint32_t Seed = 0;
};

// The program's own resources (stock pictures, paint textures, texture sheet once they
// are in the tree) with the given seed, or the seed of StartSeed().
HeadlessResources DefaultHeadlessResources(uint32_t seed);
HeadlessResources DefaultHeadlessResources();

// Draws one style headless: source and result start as the given picture (a loaded
// picture), the settings are applied, the drawing run runs once, and the finished
// result is returned. The same function serves the silent mode and imgop. `adjust`, when
// given, changes the parameters after the settings (the frame and text choices).
Bitmap24 RunStyleHeadless(const Bitmap24& source, const SilentSettings& settings,
                          const HeadlessResources& resources = {},
                          const std::function<void(DrawingParameters&)>& adjust = {});

// The generator's seed: VELLUMAIRE_SEED when it is set and not empty, otherwise the
// millisecond part of the time of day. A VELLUMAIRE_SEED that is not a decimal number
// from 0 to 4294967295 is a ConversionError, so that a mistyped seed is never replaced
// by the clock unnoticed.
std::optional<uint32_t> SeedFromEnvironment();
uint32_t StartSeed();

// The file side of the silent mode, so that it can be exercised without real files.
struct SilentEnvironment {
    // Loads a picture by its extension (".jpg", ".jpeg", ".bmp", ".png", ".gif", compared
    // in lower case); nullopt for any other extension, which the silent mode refuses; a FileError
    // naming the file when it cannot be read or decoded.
    std::function<std::optional<Bitmap24>(const std::string& path)> LoadPicture;
    // Writes a JPEG of quality 95 without density; a FileError naming the file when it
    // cannot, leaving no file behind.
    std::function<void(const std::string& path, const Bitmap24& image)> WriteJpeg;
    // The built-in start-up pictures of the source and result panels.
    std::function<Bitmap24()> StartupSource;
    std::function<Bitmap24()> StartupResult;
    // Applies the settings file's frame and texture choices, when there is one.
    std::function<void(DrawingParameters&)> ReadSettings;
    HeadlessResources Resources;
    const StateCodec* Codec = nullptr;
};

// The program's own files, codecs and stock pictures.
SilentEnvironment DefaultSilentEnvironment();

// Exit codes of the silent mode.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadArgument = 2;    // an argument 4 to 9 or 13, or VELLUMAIRE_SEED, is
                                              // no decimal integer in range
inline constexpr int kExitBadInput = 3;       // the input picture cannot be found, read or decoded
inline constexpr int kExitBadOutput = 4;      // the output file cannot be written
inline constexpr int kExitDrawingFailed = 5;  // the run ended with an error (size limits...)

// Runs the silent mode for the arguments after the program name (the first is
// "-silent"); failures are written to `errors`, nothing is written to the output then.
// A style number outside 1..29 draws nothing, as the style table defines, and says so
// on `errors` while the run goes on.
int RunSilentMode(const std::vector<std::string>& arguments, const SilentEnvironment& environment,
                  std::ostream& errors);

}  // namespace vm

/*
 * Applies one named raster routine to one decoded picture and saves the result as PNG. It can also
 * list the routines or run a whole style headless. Run looks the first argument up in a static,
 * name-keyed table of lambdas and splits the remaining arguments into flags and positional values.
 * The flags fill an Options record, which each lambda reads together with its positional Arguments
 * and an EffectContext built from a seeded Random and a progress sink. Usage problems are thrown
 * as UsageError and reported with the usage text and exit code 2; failures thrown as Error give
 * exit code 1.
 */
#include "tools/imgop/ImgOp.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>

#include "core/ColourTone.h"
#include "core/EffectContext.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"

namespace vm::imgop {

namespace {

// Settings gathered from the environment and the flags. Texture owns the decoded paper picture
// that Finishing.PaperTexture points at once --texture is given, so this record must stay in place
// while the routine runs.
struct Options {
    MeanColour Mean;
    // Stays 0 unless the seed environment variable or --seed sets it.
    uint32_t Seed = 0;
    FinishingOptions Finishing;
    Bitmap24 Texture;
};

// The positional values after IN and OUT.PNG; index 0 is the routine's first argument.
struct Arguments {
    std::vector<std::string> values;
    // Falls back only when i is past the end; a present but malformed value throws instead of
    // taking the fallback.
    int Int(size_t i, int fallback) const;
    // Has no fallback; values.at throws for a missing index, and the Required count is what
    // guarantees index 0 exists for its callers.
    float Float(size_t i) const;
};

// Kept apart from Error so that Run can tell usage mistakes (usage text, exit code 2) from failing
// files or routines (exit code 1).
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses the whole text with std::from_chars, which accepts no leading whitespace or plus sign.
// Empty text, an out-of-range value, or any trailing character fails the check. For example,
// "12px" stops at 'p', so ptr is not end and it throws.
template <typename T>
T ParseNumber(const std::string& text, const char* what) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw UsageError(std::string("Not a number for ") + what + ": \"" + text + "\"");
    return value;
}

int Arguments::Int(size_t i, int fallback) const {
    return i < values.size() ? ParseNumber<int>(values[i], "an argument") : fallback;
}
float Arguments::Float(size_t i) const {
    return ParseNumber<float>(values.at(i), "an argument");
}

using Apply = std::function<void(Bitmap24& image, const Arguments& args, Options& options,
                                 EffectContext& context)>;

// Required counts only the routine's own arguments; IN and OUT.PNG are checked on top of it.
struct Routine {
    std::string Arguments;  // shown by "imgop list"
    size_t Required = 0;    // positional arguments that must be given
    // May replace the image outright, as the stretch and rotate entries do by moving a new bitmap
    // in.
    Apply Run;
};

// Built once on first call as a function-local static. Because it is a std::map, "imgop list"
// prints the names in byte order.
const std::map<std::string, Routine>& Routines() {
    static const std::map<std::string, Routine> routines = {
        {"InvertImage", {"", 0, [](Bitmap24& img, auto&, auto&, auto&) { InvertImage(img); }}},
        {"ChangeBrightness",
         {"PERCENT", 1,
          [](Bitmap24& img, const Arguments& a, auto&, auto&) {
              // The fallback 0 is never used, since Required 1 ensures index 0 exists.
              ChangeBrightness(img, a.Int(0, 0));
          }}},
        {"ChangeContrastAround",
         {"PIVOT PERCENT", 2,
          [](Bitmap24& img, const Arguments& a, auto&, auto&) {
              ChangeContrastAround(img, a.Int(0, 0), a.Int(1, 0));
          }}},
        {"EnhanceLocalContrast",
         {"PERCENT (reads --mean)", 1,
          [](Bitmap24& img, const Arguments& a, Options& o, EffectContext& c) {
              EnhanceLocalContrast(img, a.Int(0, 0), o.Mean, c.Progress);
          }}},
        {"SelectiveContrast",
         {"PERCENT (reads --mean)", 1,
          [](Bitmap24& img, const Arguments& a, Options& o, auto&) {
              SelectiveContrast(img, a.Int(0, 0), o.Mean);
          }}},
        {"ChangeSaturation",
         {"PERCENT", 1,
          [](Bitmap24& img, const Arguments& a, auto&, EffectContext& c) {
              ChangeSaturation(img, a.Int(0, 0), c.Progress);
          }}},
        {"EqualiseChannels",
         {"EXPONENT (e.g. 0.2)", 1,
          [](Bitmap24& img, const Arguments& a, auto&, auto&) {
              EqualiseChannels(img, a.Float(0));
          }}},
        {"LocalContrast5",
         {"STRENGTH", 1,
          [](Bitmap24& img, const Arguments& a, auto&, auto&) {
              // The same bitmap is passed as both source and destination.
              LocalContrast5(img, img, a.Int(0, 0));
          }}},
        {"BoostColours",
         {"", 0, [](Bitmap24& img, auto&, auto&, auto&) { BoostColours(img, img); }}},
        {"SoftenImage", {"", 0, [](Bitmap24& img, auto&, auto&, auto&) { SoftenImage(img); }}},
        {"BoxBlur3", {"", 0, [](Bitmap24& img, auto&, auto&, auto&) { BoxBlur3(img); }}},
        {"Sharpen", {"", 0, [](Bitmap24& img, auto&, auto&, auto&) { Sharpen(img); }}},
        {"MedianFilter",
         {"WINDOW [PASS PASSES]", 1,
          [](Bitmap24& img, const Arguments& a, auto&, EffectContext& c) {
              // Only WINDOW is required; PASS and PASSES take 1 when omitted, and the window
              // fallback 3 cannot be reached because Required is 1.
              MedianFilter(img, img, a.Int(0, 3), a.Int(1, 1), a.Int(2, 1), c.Progress);
          }}},
        {"CopyAndFinish",
         {"(reads --soften, --texture, --strength)", 0,
          [](Bitmap24& img, auto&, Options& o, auto&) { CopyAndFinish(img, img, o.Finishing); }}},
        {"DrawEdgeStrokes",
         {"THRESHOLD LENGTH DARKNESS (reads --soften, --texture, --strength)", 3,
          [](Bitmap24& img, const Arguments& a, auto&, EffectContext& c) {
              // Receives the whole context, including context.Finishing copied from the flags,
              // which is why its listing mentions --soften, --texture and --strength.
              DrawEdgeStrokes(img, img, a.Int(0, 0), a.Int(1, 0), a.Int(2, 0), c);
          }}},
        {"StretchBilinear",
         {"WIDTH HEIGHT", 2,
          [](Bitmap24& img, const Arguments& a, auto&, auto&) {
              // The target size comes from WIDTH and HEIGHT; after stretching, the new bitmap
              // replaces img.
              Bitmap24 out(a.Int(0, 0), a.Int(1, 0));
              StretchBilinear(img, out);
              img = std::move(out);
          }}},
        {"StretchBilinearFast",
         {"WIDTH HEIGHT", 2,
          [](Bitmap24& img, const Arguments& a, auto&, auto&) {
              Bitmap24 out(a.Int(0, 0), a.Int(1, 0));
              StretchBilinearFast(img, out);
              img = std::move(out);
          }}},
        {"RotateByAngle",
         {"DEGREES", 1,
          [](Bitmap24& img, const Arguments& a, auto&, EffectContext& c) {
              // Starts default-constructed and is handed to RotateByAngle; whatever it holds
              // afterwards replaces img.
              Bitmap24 out;
              RotateByAngle(img, out, a.Int(0, 0), c.Progress);
              img = std::move(out);
          }}},
        {"RotateByAngleQuiet",
         {"DEGREES", 1,
          [](Bitmap24& img, const Arguments& a, auto&, EffectContext& c) {
              Bitmap24 out;
              RotateByAngleQuiet(img, out, a.Int(0, 0), c.Progress);
              img = std::move(out);
          }}},
        {"RotateQuarter",
         {"DIRECTION (below 1 counter-clockwise)", 1,
          [](Bitmap24& img, const Arguments& a, auto&, auto&) {
              Bitmap24 out;
              // The direction comes first here, unlike RotateByAngle, and takes 1 if missing.
              RotateQuarter(a.Int(0, 1), img, out);
              img = std::move(out);
          }}},
        {"RotateQuarterInPlace",
         {"ANGLE (90 clockwise, else counter-clockwise)", 1,
          [](Bitmap24& img, const Arguments& a, auto&, auto&) {
              // Turns the bitmap in place, with no temporary.
              RotateQuarterInPlace(img, a.Int(0, 90));
          }}},
    };
    return routines;
}

void PrintUsage(std::ostream& err) {
    err << "Usage: imgop ROUTINE IN OUT.png [ARGUMENTS] [FLAGS]\n"
           "       imgop list\n"
           "       imgop style N IN OUT.png [SLOT1..SLOT5 SOFTEN FRAME TEXTURE TEXTURE_NUMBER]\n"
           "Flags: --mean R,G,B     the source mean colour (default 116,149,69)\n"
           "       --seed N         the random generator's seed\n"
           "       --soften         soften edges when finishing\n"
           "       --texture FILE   paper texture picture; turns the texture option on\n"
           "       --strength N     texture strength 64, 128 or 256 (default 128)\n";
}

// Reads three comma-separated fields: the first two must end in a comma and the third must not, so
// "1,2" and "1,2,3,4" both throw. For "116,149,69", start goes 0, 4, 8, and the last substr, with
// comma at npos, takes the rest, "69".
MeanColour ParseMean(const std::string& text) {
    MeanColour m;
    int64_t v[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',', start);
        if ((i < 2) != (comma != std::string::npos))
            throw UsageError("--mean wants three numbers R,G,B");
        // Each field is parsed as a whole with ParseNumber, so spaces around the commas are
        // rejected.
        v[i] = ParseNumber<int64_t>(text.substr(start, comma - start), "--mean");
        start = comma + 1;
    }
    m.Red = v[0];
    m.Green = v[1];
    m.Blue = v[2];
    return m;
}

// Reads the whole file into memory, then decodes it by content.
Bitmap24 ReadPicture(const std::string& path) {
    return DecodeImage(ReadWholeFile(path));
}

// "imgop style N IN OUT.png [arguments 5..13 of the silent mode]": the whole drawing
// run headless, written losslessly so that styles can be compared byte for byte.
int RunStyle(const std::vector<std::string>& args) {
    // args[0] is the word "style", so four entries mean N, IN and OUT.PNG are present.
    if (args.size() < 4) throw UsageError("style wants N IN OUT.png [silent-mode arguments 5..13]");
    // Rebuilds the silent-mode argument list as N followed by the values after OUT.PNG. IN and
    // OUT.PNG are dropped because this command reads and writes them itself.
    std::vector<std::string> settingsArgs{args[1]};
    settingsArgs.insert(settingsArgs.end(), args.begin() + 4, args.end());
    // N plus at most nine values, so the list holds ten entries at most.
    if (settingsArgs.size() > 10) throw UsageError("style takes at most nine values after OUT.png");
    const SilentSettings settings = ParseSilentSettings(settingsArgs);
    const Bitmap24 source = ReadPicture(args[2]);
    const Bitmap24 result = RunStyleHeadless(source, settings, DefaultHeadlessResources());
    SavePngFile(args[3], result);
    return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw UsageError("No routine given");
        // Dispatched before flag parsing, so anything after OUT.PNG, dashes included, goes to
        // ParseSilentSettings as a value.
        if (args[0] == "style") return RunStyle(args);
        if (args[0] == "list") {
            // Prints each name, followed by a space and its argument text when there is any.
            for (const auto& [name, routine] : Routines())
                out << name << (routine.Arguments.empty() ? "" : " ") << routine.Arguments << "\n";
            return 0;
        }
        const auto found = Routines().find(args[0]);
        if (found == Routines().end()) throw UsageError("Unknown routine \"" + args[0] + "\"");
        const Routine& routine = found->second;

        Options options;
        // Read before the loop, so a --seed on the command line overrides it.
        if (const char* seed = std::getenv("VELLUMAIRE_SEED"))
            options.Seed = ParseNumber<uint32_t>(seed, "VELLUMAIRE_SEED");
        std::optional<std::string> texturePath;
        std::vector<std::string> positional;
        for (size_t i = 1; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Consumes the next argument by advancing i, so a flag's value never becomes
            // positional. A flag with nothing after it throws. "--mean --seed" would take "--seed"
            // as the mean text.
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw UsageError(a + " wants a value");
                return args[++i];
            };
            // Flags may sit anywhere among the positional values. An unknown word starting with
            // "--" throws, while anything else, including a single-dash word, is positional.
            if (a == "--mean")
                options.Mean = ParseMean(value());
            else if (a == "--seed")
                options.Seed = ParseNumber<uint32_t>(value(), "--seed");
            else if (a == "--soften")
                options.Finishing.SoftenEdges = true;
            else if (a == "--texture")
                texturePath = value();
            else if (a == "--strength")
                options.Finishing.TextureStrength = ParseNumber<int>(value(), "--strength");
            else if (a.rfind("--", 0) == 0)
                throw UsageError("Unknown flag " + a);
            else
                positional.push_back(a);
        }
        // Needs IN, OUT.PNG and the routine's Required count. Extra positional values are accepted
        // and simply passed on.
        if (positional.size() < 2 + routine.Required)
            throw UsageError(args[0] + " wants IN OUT.png " + routine.Arguments);
        // Checked even when no texture is given.
        const int strength = options.Finishing.TextureStrength;
        if (strength != 64 && strength != 128 && strength != 256)
            throw UsageError("--strength must be 64, 128 or 256");
        // Loaded only after every argument check passes. The pointer targets options.Texture, so
        // options must not be copied or moved before the routine runs.
        if (texturePath) {
            options.Texture = ReadPicture(*texturePath);
            options.Finishing.Texture = true;
            options.Finishing.PaperTexture = &options.Texture;
        }

        // The input is read only after all argument checks, so a usage error touches no file.
        Bitmap24 image = ReadPicture(positional[0]);
        // Drops IN and OUT.PNG, so routine arguments start at index 0.
        Arguments routineArgs{std::vector<std::string>(positional.begin() + 2, positional.end())};
        RunState state;
        HeadlessHost host;
        ProgressSink sink(state, host);
        // Seeded from options.Seed, so the same seed repeats a random routine's output.
        Random rng(options.Seed);
        EffectContext context{rng, sink};
        // Copied after the texture pointer is set, so routines that read context.Finishing see the
        // finished flags. CopyAndFinish reads options.Finishing directly instead.
        context.Finishing = options.Finishing;
        routine.Run(image, routineArgs, options, context);
        // Always written as PNG, whatever extension OUT carries.
        SavePngFile(positional[1], image);
        return 0;
    } catch (const UsageError& e) {
        err << "imgop: " << e.what() << "\n";
        PrintUsage(err);
        return 2;
    } catch (const Error& e) {
        err << "imgop: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace vm::imgop

/*
 * Runs the silent mode and the headless drawing run that tools reuse. RunSilentMode parses
 * arguments 4 to 13 into SilentSettings, builds a HeadlessProgram from the environment's codec and
 * resources, and reads the settings file. It then loads the start-up pictures and the input,
 * applies the settings, and drives the drawing run. Last, it writes the result, and each failing
 * stage returns its own exit code. RunStyleHeadless shares HeadlessProgram, ApplySilentSettings
 * and RunUntilDone, so both paths draw the same way. The generator's seed comes from
 * VELLUMAIRE_SEED or from the clock.
 */
#include "engine/SilentMode.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <ostream>

#include "core/Errors.h"
#include "core/Host.h"
#include "engine/Conversion.h"
#include "engine/Document.h"
#include "engine/WindowSide.h"
#include "engine/WorkingImages.h"

namespace vm {

namespace {

// What argument 4 + i holds, for messages.
const char* ArgumentRole(size_t i) {
    // Index 0 is argument 4 and index 9 is argument 13, matching the positions ParseSilentSettings
    // reads.
    static constexpr const char* kRoles[] = {
        "the style number", "slider 1",     "slider 2",    "slider 3", "slider 4",
        "slider 5",         "soften edges", "add a frame", "texture",  "the texture number"};
    return i < std::size(kRoles) ? kRoles[i] : "an extra argument";
}

// A missing or empty argument gives nullopt, which keeps the current value. A parse error is
// rethrown with its position and role, e.g. i = 0 gives "argument 4, the style number: …".
std::optional<int32_t> OptionalInteger(std::span<const std::string> args, size_t i) {
    if (i >= args.size() || args[i].empty()) return std::nullopt;
    try {
        return ParseDecimalInteger(args[i]);
    } catch (const ConversionError& e) {
        throw ConversionError("argument " + std::to_string(i + 4) + ", " + ArgumentRole(i) + ": " +
                              e.what());
    }
}

// Only exactly "y" counts, so "Y", "yes" or a missing argument all switch the box off rather than
// keeping it.
bool IsYes(std::span<const std::string> args, size_t i) {
    return i < args.size() && args[i] == "y";
}

// A document drawn headless: a host and a window side that do nothing.
struct HeadlessProgram {
    // The seed is set before any drawing uses the generator.
    HeadlessProgram(const StateCodec& codec, const HeadlessResources& resources) : document(codec) {
        document.Rng.SetSeed(resources.Seed);
        document.Resources = resources;
        document.TextureSheet = resources.TextureSheet;
    }

    Document document;
    HeadlessHost host;
    HeadlessWindowSide window;
};

// The drawing run as the silent mode calls it: retried while it is held back.
void RunUntilDone(HeadlessProgram& program) {
    Document& document = program.document;
    // The tile is chosen from the finishing settings as they stand, so ApplySilentSettings must
    // run before this.
    document.ChooseTextureTile(document.Parameters.Finishing().EffectiveTextureIndex());
    RunState& state = document.State;
    // Resetting these flags makes the run start as a fresh request, whatever an earlier run left
    // behind.
    state.SilentRunPending = true;
    state.StopRequested = false;
    state.PreviewBusyCode = 0;
    state.Busy = false;
    DrawingRun run(document.MakeDrawingSession(program.host, program.window));
    // Nothing else runs headless, so the first call is never held back.
    while (state.SilentRunPending) {
        // The loop ends when the run clears SilentRunPending or when Timer1Timer returns false.
        if (!run.Timer1Timer()) break;
    }
}

}  // namespace

// Position i in args is argument i + 4: slots take positions 1..5, the three boxes 6..8 and the
// texture number 9. The first bad integer throws and ends parsing.
SilentSettings ParseSilentSettings(std::span<const std::string> args) {
    SilentSettings settings;
    settings.StyleNumber = OptionalInteger(args, 0);
    for (int slot = 0; slot < kSlotCount; ++slot)
        settings.Slots[slot] = OptionalInteger(args, 1 + static_cast<size_t>(slot));
    settings.SoftenEdges = IsYes(args, 6);
    settings.AddFrame = IsYes(args, 7);
    settings.Texture = IsYes(args, 8);
    settings.TextureNumber = OptionalInteger(args, 9);
    return settings;
}

void ApplySilentSettings(const SilentSettings& settings, DrawingParameters& parameters) {
    // Worked values: 1 gives code 0, and 0 gives -1. The smallest int32 gives -2147483649, which
    // is also stored as -1, and so is anything at or beyond kStyleCount.
    if (settings.StyleNumber) {
        // n - 1 without overflow for the smallest 32-bit value.
        const int64_t code = static_cast<int64_t>(*settings.StyleNumber) - 1;
        parameters.SelectStyleCode(code < 0 || code >= kStyleCount ? -1 : static_cast<int>(code));
    }
    const int code = parameters.StyleCode();
    const bool hasStyle = code >= 0 && code < kStyleCount;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Slot values are ignored without a valid style, because ClampToSlot needs the style's
        // ranges.
        if (!settings.Slots[slot] || !hasStyle) continue;
        parameters.SetSlot(slot, ClampToSlot(code, slot, *settings.Slots[slot]));
    }
    FinishingSettings& finishing = parameters.Finishing();
    // The three boxes always overwrite whatever the settings file set. TextureIndex changes only
    // when argument 13 was given: 0 becomes 0, and 15 becomes 9.
    finishing.SoftenEdges = settings.SoftenEdges;
    finishing.AddFrame = settings.AddFrame;
    finishing.Texture = settings.Texture;
    if (settings.TextureNumber) {
        const int64_t t = static_cast<int64_t>(*settings.TextureNumber) - 1;
        finishing.TextureIndex = static_cast<int>(std::clamp<int64_t>(t, 0, 9));
    }
}

Bitmap24 RunStyleHeadless(const Bitmap24& source, const SilentSettings& settings,
                          const HeadlessResources& resources,
                          const std::function<void(DrawingParameters&)>& adjust) {
    // The default resources {} carry null pointers and seed 0.
    LosslessStateCodec codec;
    HeadlessProgram program(codec, resources);
    Document& document = program.document;
    document.Images.StartWith(source, source);
    ApplySilentSettings(settings, document.Parameters);
    if (adjust) adjust(document.Parameters);
    RunUntilDone(program);
    // The result is moved out because the program is destroyed on return.
    return std::move(document.Images.Result);
}

std::optional<uint32_t> SeedFromEnvironment() {
    const char* text = std::getenv("VELLUMAIRE_SEED");
    if (!text || !*text) return std::nullopt;
    const std::string_view digits(text);
    uint64_t value = 0;
    bool number = true;
    // The value is checked before each multiplication, so it never overflows 64 bits. "4294967296"
    // reaches 4294967296 on its last digit and fails the check below. A sign, spaces or letters
    // also fail.
    for (char c : digits) {
        if (c < '0' || c > '9' || value > UINT32_MAX) {
            number = false;
            break;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (!number || value > UINT32_MAX)
        throw ConversionError(
            "VELLUMAIRE_SEED must be a decimal number from 0 to 4294967295, not " +
            QuotedForMessage(digits));
    return static_cast<uint32_t>(value);
}

uint32_t StartSeed() {
    if (auto seed = SeedFromEnvironment()) return *seed;
    // The millisecond part of the time of day, as the window program seeds at its first idle
    // moment.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The result is 0 to 999; a clock reading ending in …1234 ms gives 234.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

int RunSilentMode(const std::vector<std::string>& arguments, const SilentEnvironment& environment,
                  std::ostream& errors) {
    // Argument 2 is the input and argument 3 the output; n = 0 wraps around and yields an empty
    // string.
    const auto argument = [&](size_t n) {  // argument n, counted from 1 like the table
        return n - 1 < arguments.size() ? arguments[n - 1] : std::string();
    };
    SilentSettings settings;
    try {
        const std::vector<std::string> rest(
            arguments.begin() + std::min<size_t>(3, arguments.size()), arguments.end());
        settings = ParseSilentSettings(rest);
    } catch (const ConversionError& e) {
        errors << "vellumaire: " << e.what() << "\n";
        return kExitBadArgument;
    }

    LosslessStateCodec lossless;
    // Without a codec, the local lossless codec is used; it lives until this function returns.
    const StateCodec& codec = environment.Codec ? *environment.Codec : lossless;
    HeadlessProgram program(codec, environment.Resources);
    WorkingImages& images = program.document.Images;
    DrawingParameters& parameters = program.document.Parameters;
    // The settings file is read before ApplySilentSettings, so its texture index survives when
    // argument 13 is empty.
    if (environment.ReadSettings) environment.ReadSettings(parameters);
    images.StartWith(environment.StartupSource ? environment.StartupSource() : Bitmap24(),
                     environment.StartupResult ? environment.StartupResult() : Bitmap24());

    // Only an empty argument 2 means the start-up picture; a name that cannot be loaded
    // would otherwise give a drawing of something the caller never asked for.
    const std::string input = argument(2);
    if (!input.empty()) {
        try {
            std::optional<Bitmap24> picture = environment.LoadPicture(input);
            if (!picture) {
                errors << "vellumaire: cannot load " << QuotedForMessage(input)
                       << ": the silent mode reads " << kReadablePictureFormats << " files\n";
                return kExitBadInput;
            }
            images.TakeNewPicture(std::move(*picture));
        } catch (const Error& e) {
            errors << "vellumaire: " << e.what() << "\n";  // the message names the file
            return kExitBadInput;
        }
    }

    if (images.Source.Empty()) {
        errors << "vellumaire: no picture to draw: "
               << (input.empty() ? "no input was given" : "\"" + input + "\" is not a picture file")
               << " and this build has no built-in start-up picture\n";
        return kExitBadInput;
    }

    // This is only a warning; ApplySilentSettings then selects code -1 and the run goes on.
    if (settings.StyleNumber && (*settings.StyleNumber < 1 || *settings.StyleNumber > kStyleCount))
        errors << "vellumaire: argument 4, the style number: " << *settings.StyleNumber
               << " names no style (styles are 1 to " << kStyleCount
               << "), so the picture is written as loaded\n";
    ApplySilentSettings(settings, parameters);
    try {
        RunUntilDone(program);
    } catch (const Error& e) {
        errors << "vellumaire: the drawing failed: " << e.what() << "\n";
        return kExitDrawingFailed;
    }

    const std::string output = argument(3);
    // With an empty argument 3 the picture is drawn but nothing is written, and the exit code is
    // still kExitOk.
    if (!output.empty()) {
        const std::string name = SilentOutputName(output);
        try {
            environment.WriteJpeg(name, images.Result);
        } catch (const Error& e) {
            errors << "vellumaire: " << e.what() << "\n";
            return kExitBadOutput;
        }
    }
    return kExitOk;
}

}  // namespace vm

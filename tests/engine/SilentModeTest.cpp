/*
 * Tests the silent command-line mode and its helpers. ParseSilentSettings turns positional strings
 * into a SilentSettings, and ApplySilentSettings applies them through the DrawingParameters slider
 * rules. RunStyleHeadless draws one bitmap, and RunSilentMode joins these to loading, drawing and
 * writing. FakeFiles keeps pictures and written images in maps, so each run is judged by its exit
 * code, the written map and the error stream. Separate tests cover reading VELLUMAIRE_SEED and
 * sorting the first command-line argument into a command kind.
 */
#include "engine/SilentMode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "TestPictures.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "engine/CommandLine.h"
#include "engine/Conversion.h"

namespace vm {
namespace {

using vm::testing::Picture;

// Copies the C strings into std::string values, in order.
std::vector<std::string> Args(std::initializer_list<const char*> list) {
    return std::vector<std::string>(list.begin(), list.end());
}

TEST(SilentSettings, ParsesPositionsAndBoxes) {
    const SilentSettings s =
        ParseSilentSettings(Args({"15", "1", "", "-3", "4", "5", "y", "Y", "yes", "7"}));
    EXPECT_EQ(s.StyleNumber, 15);
    EXPECT_EQ(s.Slots[0], 1);
    EXPECT_FALSE(s.Slots[1].has_value());
    EXPECT_EQ(s.Slots[2], -3);
    EXPECT_EQ(s.Slots[4], 5);
    EXPECT_TRUE(s.SoftenEdges);
    // Only the exact lowercase "y" checks a box; "Y" and "yes" both leave it unchecked.
    EXPECT_FALSE(s.AddFrame);  // "Y" leaves the box unchecked
    EXPECT_FALSE(s.Texture);
    EXPECT_EQ(s.TextureNumber, 7);
    const SilentSettings none = ParseSilentSettings({});
    EXPECT_FALSE(none.StyleNumber.has_value());
    EXPECT_FALSE(none.SoftenEdges);
}

TEST(SilentSettings, NonIntegersAreConversionErrorsNamingTheArgument) {
    // Each role's argument number is its index plus 4: "-silent", the input and the output come
    // first, so index 9 is argument 13.
    const std::pair<size_t, const char*> roles[] = {
        {0, "argument 4, the style number: "},   {1, "argument 5, slider 1: "},
        {2, "argument 6, slider 2: "},           {3, "argument 7, slider 3: "},
        {4, "argument 8, slider 4: "},           {5, "argument 9, slider 5: "},
        {9, "argument 13, the texture number: "}};
    for (const auto& [bad, role] : roles) {
        for (const auto& [text, why] : {std::pair{"1.5", "\"1.5\" is not a decimal integer"},
                                        std::pair{"-2147483649", "-2147483649 is out of range"}}) {
            std::vector<std::string> args(10, "1");
            args[bad] = text;
            try {
                ParseSilentSettings(args);
                ADD_FAILURE() << "no error for " << role;
            } catch (const ConversionError& e) {
                EXPECT_EQ(std::string(e.what()), std::string(role) + why);
            }
        }
    }
    std::vector<std::string> boxes(10, "1");
    boxes[6] = boxes[7] = boxes[8] = "x";  // the boxes take any text
    EXPECT_NO_THROW(ParseSilentSettings(boxes));
}

TEST(SilentSettings, ApplyGoesThroughTheSliderRules) {
    DrawingParameters p;
    SilentSettings s;
    // Style numbers count from 1, so the code is the number minus one.
    s.StyleNumber = 27;  // StyleCode 26, slot 1 is 0..360
    s.Slots = {300, 400, -1, 9, std::nullopt};
    s.TextureNumber = 3;
    ApplySilentSettings(s, p);
    EXPECT_EQ(p.StyleCode(), 26);
    // 300 is clamped to 255, 400 to 360, and -1 to 0. The missing fifth slot ends at 0.
    EXPECT_EQ(p.Slots(), (ParameterSet{255, 360, 0, 9, 0}));
    // Texture number 3 gives index 2, yet the texture box stays off.
    EXPECT_EQ(p.Finishing().TextureIndex, 2);
    EXPECT_FALSE(p.Finishing().Texture);

    DrawingParameters q;
    s = {};
    s.StyleNumber = 11;  // StyleCode 10: slot 3 never above slot 4
    s.Slots = {std::nullopt, std::nullopt, std::nullopt, 200, 250};
    s.TextureNumber = 0;
    ApplySilentSettings(s, q);
    EXPECT_EQ(q.Slot(3), 180);
    EXPECT_EQ(q.Slot(4), 250);
    // Texture number 0 gives index 0 here, unlike the shift by one for 3.
    EXPECT_EQ(q.Finishing().TextureIndex, 0);

    DrawingParameters r;
    s = {};
    s.StyleNumber = 30;
    s.Slots[0] = 1;
    ApplySilentSettings(s, r);
    EXPECT_FALSE(r.StyleCode() >= 0 && r.StyleCode() < kStyleCount);
    // A style number outside the styles leaves every slot at its default. The lowest int must not
    // throw either.
    EXPECT_EQ(r.CurrentParameters(), r.DefaultParameters());
    s.StyleNumber = INT32_MIN;
    EXPECT_NO_THROW(ApplySilentSettings(s, r));
}

TEST(RunStyleHeadless, Style15IsTheSourceFinished) {
    SilentSettings s;
    s.StyleNumber = 15;
    const Bitmap24 source = Picture(8, 6, 3);
    // Style 15 changes nothing unless soft edges are on, and a style number outside the styles
    // returns the source as it was.
    EXPECT_EQ(RunStyleHeadless(source, s), source);
    s.SoftenEdges = true;
    Bitmap24 expected = source;
    SoftenImage(expected);
    EXPECT_EQ(RunStyleHeadless(source, s), expected);
    s.StyleNumber = 30;
    EXPECT_EQ(RunStyleHeadless(source, s), source);
}

TEST(RunStyleHeadless, TextureComesFromTheSheet) {
    // A flat 1280 by 512 sheet is enough to show that the texture is applied from it.
    Bitmap24 sheet(1280, 512);
    sheet.Fill(Rgb{40, 40, 40});
    SilentSettings s;
    s.StyleNumber = 15;
    s.Texture = true;
    s.TextureNumber = 8;
    HeadlessResources resources;
    resources.TextureSheet = &sheet;
    Bitmap24 source(4, 4);
    source.Fill(Rgb{200, 200, 200});
    const Bitmap24 result = RunStyleHeadless(source, s, resources);
    EXPECT_NE(result, source);
    // Without a sheet in the resources, drawing with a texture throws.
    EXPECT_THROW(RunStyleHeadless(source, s), Error);  // no sheet, no paper
}

// A file system in memory for the silent mode.
struct FakeFiles {
    std::map<std::string, Bitmap24> pictures;
    std::map<std::string, Bitmap24> written;
    bool failWrites = false;

    // The lambdas capture this, so the FakeFiles must outlive the environment; in the fixture it
    // does.
    SilentEnvironment Environment() {
        SilentEnvironment env;
        env.LoadPicture = [this](const std::string& path) -> std::optional<Bitmap24> {
            const std::string ext = LowerExtension(path);
            // A name the format check refuses gives no picture. An accepted name with no stored
            // picture throws FileError, as a decoding failure would.
            if (!LoadImageFileFormat(path)) return std::nullopt;
            auto it = pictures.find(path);
            if (it == pictures.end()) throw FileError("Cannot decode \"" + path + "\"");
            return it->second;
        };
        env.WriteJpeg = [this](const std::string& path, const Bitmap24& image) {
            // The write fails before storing, so a failing run leaves written unchanged.
            if (failWrites) throw FileError("Cannot write \"" + path + "\": disk full");
            written[path] = image;
        };
        env.StartupSource = [] { return Picture(8, 6, 100); };
        env.StartupResult = [] { return Picture(8, 6, 101); };
        return env;
    }
};

class Silent : public ::testing::Test {
  protected:
    // The stream is cleared before each run, so every check sees only that run's messages.
    int Run(std::initializer_list<const char*> args) {
        errors.str("");
        return RunSilentMode(Args(args), files.Environment(), errors);
    }
    FakeFiles files;
    std::ostringstream errors;
};

TEST_F(Silent, DrawsTheInputAndWritesTheOutput) {
    files.pictures["in.jpg"] = Picture(6, 4, 1);
    // Box 6 is "y", so the expected image is the source with soft edges.
    EXPECT_EQ(Run({"-silent", "in.jpg", "out.jpg", "15", "", "", "", "", "", "y"}), kExitOk);
    Bitmap24 expected = Picture(6, 4, 1);
    SoftenImage(expected);
    ASSERT_EQ(files.written.count("out.jpg"), 1u);
    EXPECT_EQ(files.written["out.jpg"], expected);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(Silent, OutputNameRule) {
    files.pictures["in.png"] = Picture(6, 4, 1);
    // A name not ending in lowercase ".jpg" gets ".jpg" appended: "result" becomes "result.jpg"
    // and "r.jpeg" becomes "r.jpeg.jpg". "result" and "result.jpg" write the same file, so three
    // files remain.
    for (const char* name : {"result", "result.jpg", "result.JPG", "r.jpeg"})
        EXPECT_EQ(Run({"-silent", "in.png", name, "15"}), kExitOk);
    for (const char* name : {"result.jpg", "result.JPG.jpg", "r.jpeg.jpg"})
        EXPECT_EQ(files.written.count(name), 1u) << name;
    EXPECT_EQ(files.written.size(), 3u);
    EXPECT_EQ(SilentOutputName("OUT.JPG"), "OUT.JPG.jpg");
}

TEST_F(Silent, StyleWithoutEffectWritesTheLoadedSource) {
    files.pictures["in.bmp"] = Picture(6, 4, 1);
    EXPECT_EQ(Run({"-silent", "in.bmp", "out.jpg", "30", "", "", "", "", "", "y"}), kExitOk);
    EXPECT_EQ(files.written["out.jpg"], Picture(6, 4, 1));
}

TEST_F(Silent, EmptyInputDrawsTheStartUpPicture) {
    // An empty input draws the start-up source, and style 15 leaves it unchanged.
    EXPECT_EQ(Run({"-silent", "", "out.jpg", "15"}), kExitOk);
    EXPECT_EQ(files.written["out.jpg"], Picture(8, 6, 100));
    EXPECT_EQ(errors.str(), "");
    // Only an empty argument does: a name the loader does not take is an error.
    for (const char* name : {"in.txt", "in", "in.jpg.part"}) {
        EXPECT_EQ(Run({"-silent", name, "out2.jpg", "15"}), kExitBadInput) << name;
        EXPECT_EQ(errors.str(), "vellumaire: cannot load \"" + std::string(name) +
                                    "\": the silent mode reads JPEG (.jpg, .jpeg), PNG (.png), "
                                    "BMP (.bmp) and GIF (.gif) files\n");
    }
    EXPECT_EQ(files.written.count("out2.jpg"), 0u);
    files.pictures["in.gif"] = Picture(6, 4, 7);
    EXPECT_EQ(Run({"-silent", "in.gif", "out4.jpg", "15"}), kExitOk);
    EXPECT_EQ(files.written["out4.jpg"], Picture(6, 4, 7));
    // Without a style the run draws nothing: the start-up result stays.
    EXPECT_EQ(Run({"-silent", "", "out3.jpg", "30"}), kExitOk);
    // With an empty input and style 30, the start-up result is written, not the start-up source.
    EXPECT_EQ(files.written["out3.jpg"], Picture(8, 6, 101));
}

TEST_F(Silent, FailuresWriteNothing) {
    files.pictures["in.jpg"] = Picture(6, 4, 1);
    // A style that is not an integer fails before loading, and the message quotes the text.
    EXPECT_EQ(Run({"-silent", "in.jpg", "out.jpg", "fifteen"}), kExitBadArgument);
    EXPECT_NE(errors.str().find("\"fifteen\""), std::string::npos) << errors.str();
    // The 13th argument, the texture number, is also parsed as an integer.
    EXPECT_EQ(Run({"-silent", "in.jpg", "out.jpg", "15", "", "", "", "", "", "", "", "", "x"}),
              kExitBadArgument);
    // An accepted name with no picture becomes a bad-input exit naming the file.
    EXPECT_EQ(Run({"-silent", "missing.jpg", "out.jpg", "15"}), kExitBadInput);
    EXPECT_NE(errors.str().find("missing.jpg"), std::string::npos) << errors.str();
    files.failWrites = true;
    EXPECT_EQ(Run({"-silent", "in.jpg", "out.jpg", "15"}), kExitBadOutput);
    EXPECT_NE(errors.str().find("out.jpg"), std::string::npos) << errors.str();
    EXPECT_TRUE(files.written.empty());
    // Without an output nothing is written and nothing fails.
    EXPECT_EQ(Run({"-silent", "in.jpg", "", "15"}), kExitOk);
}

TEST(Seed, FromTheEnvironment) {
    const std::pair<const char*, uint32_t> good[] = {
        {"12345", 12345u}, {"0", 0u}, {"4294967295", 4294967295u}, {"0000000000007", 7u}};
    for (auto [text, seed] : good) {
        ::setenv("VELLUMAIRE_SEED", text, 1);
        EXPECT_EQ(SeedFromEnvironment(), seed) << text;
        EXPECT_EQ(StartSeed(), seed) << text;
    }
    // Anything else is refused, never replaced by the clock.
    for (const char* bad :
         {"4294967296", "99999999999999999999", "-1", "+5", "12a", " 7", "0x10"}) {
        ::setenv("VELLUMAIRE_SEED", bad, 1);
        try {
            SeedFromEnvironment();
            ADD_FAILURE() << bad;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "VELLUMAIRE_SEED must be a decimal number from 0 to 4294967295, not \"" +
                          std::string(bad) + "\"");
        }
        EXPECT_THROW(StartSeed(), ConversionError) << bad;
    }
    // Unset or set to nothing: the clock.
    for (bool empty : {true, false}) {
        if (empty)
            ::setenv("VELLUMAIRE_SEED", "", 1);
        else
            ::unsetenv("VELLUMAIRE_SEED");
        EXPECT_FALSE(SeedFromEnvironment().has_value());
        // The clock seed is only checked to be below 1000.
        EXPECT_LT(StartSeed(), 1000u);
    }
}

TEST(CommandLine, FirstArgumentKinds) {
    // Only lowercase "-silent" is silent mode. An http or https scheme in any case is a download,
    // but the scheme alone is not. Image and .vmp extensions match in any case, but only at the
    // end of the name.
    const std::pair<const char*, CommandKind> cases[] = {
        {"-silent", CommandKind::Silent},
        {"-SILENT", CommandKind::StartApplication},
        {"http://example.org/a", CommandKind::Download},
        {"HtTp://example.org/a.jpg", CommandKind::Download},
        {"https://example.org/a.jpg", CommandKind::Download},
        {"HTTPS://example.org/a", CommandKind::Download},
        {"http://", CommandKind::StartApplication},
        {"photo.JPG", CommandKind::OpenImage},
        {"photo.jpeg", CommandKind::OpenImage},
        {"a.b/photo.Png", CommandKind::OpenImage},
        {"scan.bmp", CommandKind::OpenImage},
        {"anim.gif", CommandKind::OpenImage},
        {"notes.txt", CommandKind::StartApplication},
        {"Params.VMP", CommandKind::LoadParameters},
        {"folder.vmp/readme", CommandKind::StartApplication},
        {"", CommandKind::StartApplication},
        {"--help", CommandKind::Help},
        {"--version", CommandKind::Version},
    };
    for (auto [arg, kind] : cases) {
        const Command command = ParseCommandLine({arg, "more"});
        EXPECT_EQ(command.Kind, kind) << arg;
    }
    EXPECT_EQ(ParseCommandLine({}).Kind, CommandKind::StartApplication);
    // Target returns the first argument.
    EXPECT_EQ(ParseCommandLine({"x.vmp"}).Target(), "x.vmp");
}

}  // namespace
}  // namespace vm

// Golden pictures: every style of the drawing run's dispatch table draws the fixture
// photograph (tests/data/photos/chelsea_96x72.png) with its factory values, and with
// other values plus soften edges and texture, and the finished pictures must equal the
// committed ones in tests/data/golden byte for byte.
//
// On a mismatch the actual picture and a difference picture (white where equal, darker
// the larger the difference) go to golden-mismatch/ in the test's working folder (the
// build's tests folder under ctest). To accept new pictures on purpose, run
//     VELLUMAIRE_UPDATE_GOLDEN=1 build/tests/engine_tests --gtest_filter='Golden*'
// which rewrites the pictures that changed or are new and names each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"
#include "engine/StyleCatalogue.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    int StyleCode;
    bool Varied;  // other slot values, soften edges and texture on
    std::string Name() const {
        std::string code = std::to_string(StyleCode);
        if (code.size() < 2) code = "0" + code;
        return "style_" + code + (Varied ? "_varied" : "_factory");
    }
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.Name();
}

// Every style with a method; the identity style 14 only with its finishing on.
std::vector<GoldenCase> GoldenCases() {
    std::vector<GoldenCase> cases;
    for (int code = 0; code < kStyleCount; ++code) {
        if (!StyleMethodFor(code)) continue;
        if (code != kNoEffectStyleCode) cases.push_back({code, false});
        cases.push_back({code, true});
    }
    return cases;
}

// The other values: a third of the way up each visible slider's range.
SilentSettings SettingsFor(const GoldenCase& c) {
    SilentSettings settings;
    settings.StyleNumber = c.StyleCode + 1;
    if (!c.Varied) return settings;
    const StyleFacts& facts = StyleFactsFor(c.StyleCode);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const SlotFacts& s = facts.Slots[slot];
        if (s.Visible) settings.Slots[slot] = s.Minimum + (s.Maximum - s.Minimum) / 3;
    }
    settings.SoftenEdges = true;
    settings.Texture = true;
    settings.TextureNumber = 4;
    return settings;
}

Bitmap24 Draw(const GoldenCase& c) {
    static const Bitmap24 fixture =
        LoadImageFile(std::string(VELLUMAIRE_TEST_DATA_DIR) + "/photos/chelsea_96x72.png").Image;
    HeadlessResources resources = DefaultHeadlessResources();
    resources.Seed = 1;  // for the styles that do not set the seed themselves
    return RunStyleHeadless(fixture, SettingsFor(c), resources);
}

Bitmap24 Difference(const Bitmap24& a, const Bitmap24& b) {
    Bitmap24 diff(a.Width(), a.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (!b.Contains(x, y)) {
                diff.SetPixel(x, y, kBlack);
                continue;
            }
            const Rgb p = a.Pixel(x, y), q = b.Pixel(x, y);
            auto channel = [](int u, int v) {
                return static_cast<uint8_t>(std::max(0, 255 - 4 * std::abs(u - v)));
            };
            diff.SetPixel(x, y, Rgb{channel(p.r, q.r), channel(p.g, q.g), channel(p.b, q.b)});
        }
    return diff;
}

// How far two pictures are apart: the pixels that differ in any channel (every pixel
// outside the smaller one counts) and the largest difference of one channel.
struct Distance {
    long Pixels = 0;
    int Largest = 0;
};

Distance Measure(const Bitmap24& a, const Bitmap24& b) {
    Distance d;
    const int w = std::max(a.Width(), b.Width()), h = std::max(a.Height(), b.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!a.Contains(x, y) || !b.Contains(x, y)) {
                ++d.Pixels;
                continue;
            }
            const Rgb p = a.Pixel(x, y), q = b.Pixel(x, y);
            const int largest =
                std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (largest > 0) ++d.Pixels;
            d.Largest = std::max(d.Largest, largest);
        }
    return d;
}

std::string Describe(const Bitmap24& actual, const Bitmap24& expected) {
    const Distance d = Measure(actual, expected);
    std::string text = std::to_string(d.Pixels) + " pixels differ, the largest difference is " +
                       std::to_string(d.Largest);
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        text += "; sizes " + std::to_string(actual.Width()) + " x " +
                std::to_string(actual.Height()) + " against " + std::to_string(expected.Width()) +
                " x " + std::to_string(expected.Height());
    return text;
}

TEST(GoldenDistance, CountsPixelsAndTheLargestDifference) {
    Bitmap24 a(4, 3), b(4, 3);
    EXPECT_EQ(Describe(a, b), "0 pixels differ, the largest difference is 0");
    b.SetPixel(1, 1, Rgb{200, 255, 250});
    b.SetPixel(3, 2, Rgb{255, 254, 255});
    EXPECT_EQ(Describe(a, b), "2 pixels differ, the largest difference is 55");
    const Bitmap24 wider(5, 3);
    EXPECT_EQ(Describe(wider, a),
              "3 pixels differ, the largest difference is 0; sizes 5 x 3 against 4 x 3");
}

bool Updating() {
    const char* flag = std::getenv("VELLUMAIRE_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, MatchesItsPicture) {
    const GoldenCase& c = GetParam();
    const fs::path expectedPath =
        fs::path(VELLUMAIRE_TEST_DATA_DIR) / "golden" / (c.Name() + ".png");
    const Bitmap24 actual = Draw(c);
    static const Bitmap24 fixture =
        LoadImageFile(std::string(VELLUMAIRE_TEST_DATA_DIR) + "/photos/chelsea_96x72.png").Image;
    EXPECT_NE(actual, fixture) << c.Name() << " gives back the photograph unchanged";

    const bool exists = fs::exists(expectedPath);
    const Bitmap24 expected = exists ? LoadImageFile(expectedPath.string()).Image : Bitmap24();
    if (exists && actual == expected) return;

    if (Updating()) {
        fs::create_directories(expectedPath.parent_path());
        SavePngFile(expectedPath.string(), actual);
        std::cout << "golden: " << c.Name() << (exists ? " changed" : " is new") << ", written to "
                  << expectedPath.string() << "\n";
        return;
    }
    const fs::path out = fs::current_path() / "golden-mismatch";
    fs::create_directories(out);
    SavePngFile((out / (c.Name() + ".actual.png")).string(), actual);
    if (exists)
        SavePngFile((out / (c.Name() + ".diff.png")).string(), Difference(actual, expected));
    ADD_FAILURE() << c.Name() << (exists ? " differs from " : " has no picture yet at ")
                  << expectedPath.string()
                  << (exists ? " (" + Describe(actual, expected) + ")" : std::string())
                  << "; the actual picture is in " << out.string()
                  << " (VELLUMAIRE_UPDATE_GOLDEN=1 accepts it)";
}

std::string CaseName(const ::testing::TestParamInfo<GoldenCase>& param) {
    return param.param.Name();
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, Golden, ::testing::ValuesIn(GoldenCases()), CaseName);

}  // namespace
}  // namespace vm

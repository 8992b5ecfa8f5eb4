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
#include "tests/GoldenPictures.h"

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

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, MatchesItsPicture) {
    const GoldenCase& c = GetParam();
    const fs::path expectedPath =
        fs::path(VELLUMAIRE_TEST_DATA_DIR) / "golden" / (c.Name() + ".png");
    const Bitmap24 actual = Draw(c);
    static const Bitmap24 fixture =
        LoadImageFile(std::string(VELLUMAIRE_TEST_DATA_DIR) + "/photos/chelsea_96x72.png").Image;
    EXPECT_NE(actual, fixture) << c.Name() << " gives back the photograph unchanged";

    ExpectGoldenPicture(expectedPath, c.Name(), actual);
}

std::string CaseName(const ::testing::TestParamInfo<GoldenCase>& param) {
    return param.param.Name();
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, Golden, ::testing::ValuesIn(GoldenCases()), CaseName);

}  // namespace
}  // namespace vm

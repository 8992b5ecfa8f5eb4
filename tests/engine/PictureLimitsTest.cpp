// Pictures at the raster limits: every style either draws them or refuses them before
// drawing, saying in the user's words what it can draw, and what it says it can draw,
// it draws.
#include "engine/PictureLimits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "engine/SilentMode.h"

namespace vm {
namespace {

Bitmap24 Striped(int width, int height) {
    Bitmap24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 13),
                               static_cast<uint8_t>(x + y)});
    return image;
}

// "" when the style drew the picture, else the error's message.
std::string Draw(int code, int width, int height, const ParameterSet& slots) {
    SilentSettings settings;
    settings.StyleNumber = code + 1;
    for (int k = 0; k < kSlotCount; ++k) settings.Slots[k] = slots[k];
    try {
        RunStyleHeadless(Striped(width, height), settings, DefaultHeadlessResources());
        return "";
    } catch (const Error& e) {
        return e.what();
    }
}

// The first number after `after` in text, with its thousands separators.
int NumberAfter(const std::string& text, const std::string& after) {
    const size_t at = text.find(after);
    if (at == std::string::npos) return -1;
    std::string digits;
    for (size_t i = at + after.size(); i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits += text[i];
        else if (text[i] != ',')
            break;
    }
    return digits.empty() ? -1 : std::stoi(digits);
}

struct LimitCase {
    int code;
    ParameterSet slots;
};

std::vector<LimitCase> LimitCases() {
    std::vector<LimitCase> cases;
    for (int code = 0; code < kStyleCount; ++code) cases.push_back({code, FactoryParameters(code)});
    cases.push_back({6, {35, 10, 30, 140, 0}});  // the widest median window
    cases.push_back({26, {12, 90, 100, 0, 0}});  // lines turned by a quarter
    cases.push_back({26, {12, 0, 100, 0, 0}});   // not turned at all
    return cases;
}

// One style a test, so that the slow ones run side by side.
class PictureLimitsOfStyle : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PictureLimitsOfStyle, DrawsOrRefusesBeforeDrawingInTheUsersWords) {
    const LimitCase& c = GetParam();
    // The widest and the tallest pictures within the raster limits.
    const std::pair<int, int> sizes[] = {{kMaxRowPixels - 1, 2}, {2, kMaxRowTable}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE("style code " + std::to_string(c.code) + ", " + std::to_string(width) + " x " +
                     std::to_string(height));
        const std::string message = Draw(c.code, width, height, c.slots);
        EXPECT_EQ(message, PictureLimitMessage(StyleFactsFor(c.code), width, height, c.slots))
            << "refused by the run instead of the check made before it";
        if (message.empty()) continue;
        EXPECT_EQ(message.rfind("This style ", 0), 0u) << message;
        for (const char* internal : {"orking image", "once turned", "limit is", "row table"})
            EXPECT_EQ(message.find(internal), std::string::npos) << message;
        // The size the message names is one the style draws.
        const bool wide = width > height;
        const int named = NumberAfter(message, "can draw pictures up to ");
        ASSERT_GT(named, 0) << message;
        EXPECT_EQ(Draw(c.code, wide ? named : width, wide ? height : named, c.slots), "")
            << message;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, PictureLimitsOfStyle, ::testing::ValuesIn(LimitCases()),
                         [](const ::testing::TestParamInfo<LimitCase>& param) {
                             return "code" + std::to_string(param.param.code) + "_" +
                                    std::to_string(param.index);
                         });

TEST(PictureLimits, MessagesNameTheLimitWithThousands) {
    const StyleFacts& inkTwo = StyleFactsFor(21);
    const ParameterSet slots = FactoryParameters(21);
    EXPECT_EQ(PictureLimitMessage(inkTwo, 32749, 14983, slots), "");
    EXPECT_EQ(PictureLimitMessage(inkTwo, 32750, 10, slots),
              "This style can draw pictures up to 32,749 pixels wide; this one is 32,750 "
              "pixels wide.");
    EXPECT_EQ(PictureLimitMessage(inkTwo, 10, 14984, slots),
              "This style can draw pictures up to 14,983 pixels tall; this one is 14,984 "
              "pixels tall.");
    // The median painting's margin follows its window slider beyond the 18 of its
    // local-contrast step.
    EXPECT_EQ(PictureLimitMessage(StyleFactsFor(6), 32749, 5, {0, 8, 0, 0, 0}), "");
    EXPECT_NE(PictureLimitMessage(StyleFactsFor(6), 32749, 5, {0, 9, 0, 0, 0}), "");
    EXPECT_EQ(WithThousands(0), "0");
    EXPECT_EQ(WithThousands(999), "999");
    EXPECT_EQ(WithThousands(1000), "1,000");
    EXPECT_EQ(WithThousands(32700), "32,700");
    EXPECT_EQ(WithThousands(-1234567), "-1,234,567");
}

}  // namespace
}  // namespace vm

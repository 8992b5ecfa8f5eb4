/*
 * Tests ResizeForm, the state behind a resize dialog: width and height boxes, percentage boxes,
 * two scroll bars, and keep-ratio and desktop-size ticks. Each test activates the form with a
 * source size, then types into a box, moves a bar or ticks an option, and checks how the other
 * fields follow and what OkSize returns.
 */
#include "engine/ResizeForm.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

ResizeForm Activated(int w, int h) {
    ResizeForm form;
    form.Activate(w, h);
    return form;
}

TEST(ResizeForm, ActivationShowsTheSourceSizeAndTicksTheRatio) {
    ResizeForm form = Activated(4000, 3000);
    form.DesktopSize = true;
    form.KeepRatio = false;
    // Both ticks are changed and then Activate is called again, which shows that activation resets
    // them: ratio ticked, desktop size off.
    form.Activate(4000, 3000);
    EXPECT_EQ(form.WidthText, "4000");
    EXPECT_EQ(form.HeightText, "3000");
    EXPECT_EQ(form.WidthPercentText, "100");
    EXPECT_EQ(form.WidthBar, 4000);
    // The bar maxima are three times the source: 4000 x 3 = 12000 and 3000 x 3 = 9000.
    EXPECT_EQ(form.BarMaximumWidth(), 12000);
    EXPECT_EQ(form.BarMaximumHeight(), 9000);
    EXPECT_TRUE(form.KeepRatio);
    EXPECT_FALSE(form.DesktopSize);
}

TEST(ResizeForm, TypedBoxesKeepTheRatioAndTheLimits) {
    struct Case {
        const char* what;
        void (ResizeForm::*typed)();
        std::string ResizeForm::*box;
        const char* text;
        const char* width;
        const char* height;
        const char* widthPercent;
        const char* heightPercent;
    };
    using F = ResizeForm;
    // A width of 1000 of 4000 is 25 %, so the height is 750. The huge number and 500 % are both
    // held at 3x, which is 12000 x 9000 and 300 %. Ten percent gives 400 x 300. "12a" and "x"
    // leave the source size, and an empty width gives 0 everywhere.
    const Case cases[] = {
        {"width 1000", &F::WidthTyped, &F::WidthText, "1000", "1000", "750", "25", "25"},
        {"height 1500", &F::HeightTyped, &F::HeightText, "1500", "2000", "1500", "50", "50"},
        {"width beyond 3x", &F::WidthTyped, &F::WidthText, "99999999999999999999", "12000", "9000",
         "300", "300"},
        {"percent 500", &F::WidthPercentTyped, &F::WidthPercentText, "500", "12000", "9000", "300",
         "300"},
        {"height percent 10", &F::HeightPercentTyped, &F::HeightPercentText, "10", "400", "300",
         "10", "10"},
        {"letters", &F::WidthTyped, &F::WidthText, "12a", "4000", "3000", "100", "100"},
        {"empty width", &F::WidthTyped, &F::WidthText, "", "0", "0", "0", "0"},
        {"percent letters", &F::WidthPercentTyped, &F::WidthPercentText, "x", "4000", "3000", "100",
         "100"},
    };
    for (const Case& c : cases) {
        ResizeForm form = Activated(4000, 3000);
        form.DesktopSize = true;
        // The text is set first and then the matching handler runs, as one edit in that box would
        // do.
        form.*(c.box) = std::string(c.text);
        (form.*(c.typed))();
        EXPECT_EQ(form.WidthText, c.width) << c.what;
        EXPECT_EQ(form.HeightText, c.height) << c.what;
        EXPECT_EQ(form.WidthPercentText, c.widthPercent) << c.what;
        EXPECT_EQ(form.HeightPercentText, c.heightPercent) << c.what;
        // Typing into any box clears desktop size.
        EXPECT_FALSE(form.DesktopSize) << c.what;
        // The bars follow the boxes, never below 1.
        EXPECT_EQ(form.WidthBar, std::max(std::stoi(c.width), 1)) << c.what;
        EXPECT_EQ(form.HeightBar, std::max(std::stoi(c.height), 1)) << c.what;
    }
}

TEST(ResizeForm, WithoutTheRatioOnlyTheTypedSideChanges) {
    ResizeForm form = Activated(400, 300);
    form.SetKeepRatio(false);
    form.WidthText = std::string("200");
    // Only the width changes: 200 of 400 is 50 %, and the height stays 300, which is 100 %.
    form.WidthTyped();
    EXPECT_EQ(form.HeightText, "300");
    EXPECT_EQ(form.WidthPercentText, "50");
    EXPECT_EQ(form.HeightPercentText, "100");
    // Ticking it again makes the height follow the width.
    form.SetKeepRatio(true);
    // Ticking the ratio again works the height out from the width: 300 x 200 / 400 = 150.
    EXPECT_EQ(form.HeightText, "150");
    EXPECT_EQ(form.HeightPercentText, "50");
}

TEST(ResizeForm, ScrollBarsAndDesktopSize) {
    ResizeForm form = Activated(400, 300);
    // A bar at 600 of 400 is 150 %, and with the ratio kept the height is 300 x 1.5 = 450.
    form.WidthBarMoved(600);
    EXPECT_EQ(form.WidthText, "600");
    EXPECT_EQ(form.HeightText, "450");
    EXPECT_EQ(form.WidthPercentText, "150");
    // Desktop size unticks keep ratio and takes the screen size: 1920 / 400 = 480 % and 1080 / 300
    // = 360 %.
    form.SetDesktopSize(true, 1920, 1080);
    EXPECT_FALSE(form.KeepRatio);
    EXPECT_EQ(form.WidthText, "1920");
    EXPECT_EQ(form.HeightText, "1080");
    EXPECT_EQ(form.WidthPercentText, "480");
    EXPECT_EQ(form.HeightPercentText, "360");
    EXPECT_EQ(form.WidthBar, 1200);  // held at 3 x the source
    EXPECT_EQ(form.OkSize(), (PictureSize{1920, 1080}));
}

TEST(ResizeForm, OkFallsBackToTheSourceSizeOnText) {
    ResizeForm form = Activated(400, 300);
    // The letter O stands where a zero belongs, so OkSize falls back to 400 x 300 and rewrites the
    // box.
    form.HeightText = std::string("1O0");
    EXPECT_EQ(form.OkSize(), (PictureSize{400, 300}));
    EXPECT_EQ(form.HeightText, "300");
    form.WidthText = std::string("0");
    // A "0" is a number, so it passes through as width 0.
    EXPECT_EQ(form.OkSize(), (PictureSize{0, 300}));  // refused by the resize itself
}

}  // namespace
}  // namespace vm

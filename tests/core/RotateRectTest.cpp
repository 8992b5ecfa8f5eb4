// RotateRectByAngle gives exactly the pixels of RotateByAngle's destination in any
// rectangle, clipped to the destination and to the picture it writes into.
#include <gtest/gtest.h>

#include <vector>

#include "core/Host.h"
#include "core/Resample.h"

namespace vm {
namespace {

Bitmap24 Noise(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    for (size_t i = 0; i < image.ByteCount(); ++i) {
        seed = seed * 1103515245u + 12345u;
        image.Data()[i] = static_cast<uint8_t>(seed >> 16);
    }
    return image;
}

TEST(RotateRectByAngle, SamePixelsAsTheWholeTurn) {
    RunState state;
    HeadlessHost host;
    ProgressSink sink(state, host);
    struct Case {
        int w, h, angle;
    } cases[] = {{40, 30, 40}, {40, 30, -40}, {17, 53, 40}, {3, 2, 40},    {1, 1, 40},
                 {64, 48, 0},  {25, 9, 90},   {30, 30, 7},  {33, 21, -133}};
    uint32_t seed = 1;
    for (const Case& c : cases) {
        const Bitmap24 source = Noise(c.w, c.h, seed++);
        Bitmap24 whole;
        RotateByAngle(source, whole, c.angle, sink);
        // The whole destination, an inner part, and a part reaching past every edge,
        // each written at an offset into a marked picture.
        const int wd = whole.Width(), hd = whole.Height();
        struct Part {
            int left, top, right, bottom, outX, outY;
        } parts[] = {{0, 0, wd, hd, 0, 0},
                     {wd / 4, hd / 3, wd / 2 + 1, hd - 1, 2, 1},
                     {-5, -3, wd + 7, hd + 2, 1, 4}};
        for (const Part& p : parts) {
            Bitmap24 out(wd + 12, hd + 9);
            out.Fill(Rgb{1, 2, 3});
            RotateRectByAngle(source, c.angle, p.left, p.top, p.right, p.bottom, out, p.outX,
                              p.outY);
            for (int y = 0; y < out.Height(); ++y)
                for (int x = 0; x < out.Width(); ++x) {
                    const int q = x - p.outX + p.left, r = y - p.outY + p.top;
                    const bool inside = q >= std::max(p.left, 0) && q < std::min(p.right, wd) &&
                                        r >= std::max(p.top, 0) && r < std::min(p.bottom, hd);
                    ASSERT_EQ(out.Pixel(x, y), inside ? whole.Pixel(q, r) : (Rgb{1, 2, 3}))
                        << c.w << " x " << c.h << " by " << c.angle << " at " << x << ", " << y;
                }
        }
    }
}

// The polls of a turn done in parts: the same reports and events as RotateByAngle.
TEST(PollRotationRow, SameCallsAsTheWholeTurn) {
    class Counting : public Host {
      public:
        void ProcessEvents() override { ++events; }
        void ShowProgress(const ProgressEvent& e) override { positions.push_back(e.Position); }
        int events = 0;
        std::vector<int> positions;
    };
    for (int angle : {40, -40}) {
        RunState state{.Busy = true};
        Counting whole, parts;
        ProgressSink wholeSink(state, whole), partSink(state, parts);
        Bitmap24 out;
        RotateByAngle(Noise(30, 20, 3), out, angle, wholeSink);
        for (int r = out.Height() - 1; r >= 0; --r)
            ASSERT_TRUE(PollRotationRow(partSink, r, out.Height(), angle));
        EXPECT_EQ(parts.events, whole.events);
        EXPECT_EQ(parts.positions, whole.positions);
        state.StopRequested = true;
        EXPECT_FALSE(PollRotationRow(partSink, 5, out.Height(), angle));
    }
}

}  // namespace
}  // namespace vm

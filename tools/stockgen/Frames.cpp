// Frame pictures: mitred mouldings rendered from a height field and a material per
// zone, lit from the upper left, around a white opening. A pixel of the frame itself
// never passes the frame routines' light test (blue above 210), so the opening search
// stops exactly at the sight edge.
#include <algorithm>
#include <cmath>

#include "tools/stockgen/Pictures.h"

namespace stockgen {

namespace {

// Each value selects one branch of Material, which sets the zone's albedo, specular weight and
// shininess.
enum class Mat { Wood, Gilt, Paint, Silver, Lacquer, MatBoard, BarnWood };
// Cross-section profile of a zone, which ShapeHeight turns into a height over t, running from 0 at
// the zone's outer side to 1 at its inner side.
enum class Shape { Flat, Convex, Cove, Ogee, SlopeUp, SlopeDown };
// Pattern repeated along a zone and added by Ornament on top of the profile.
enum class Orn { None, Beads, Rope, Leaf, Flutes };

// One band of the moulding. MakeFrame picks a zone by scanning for the first one whose u1 exceeds
// the pixel's share, so designs list zones outer to inner with touching bounds; the last zone also
// takes any share at or past its u1.
struct Zone {
    double u0, u1;  // share of the frame's thickness, from the outer edge inwards
    Shape shape;
    double lift;  // height of the zone's base above the outer edge, in thicknesses
    Mat mat;
    Colour colour;  // paint, lacquer or mat colour; wood: the light tone
    Orn orn = Orn::None;
};

// Thickness T in pixels is thick times the picture's smaller side, rounded down.
struct Design {
    double thick;  // share of the picture's smaller side
    std::vector<Zone> zones;
    // Mixed into Material's noise seeds, so each frame's grain and wear differ.
    uint32_t seed;
    bool corners = false;              // carved rosettes in the corners
    // Used for wood grain and for the wood that shows through worn paint.
    Colour wood = {0.36, 0.22, 0.12};  // dark tone of wood and of wood under worn paint
};

// Identifiers without a case of their own fall to the FrameN design through the default label.
Design DesignFor(vm::StockPicture id) {
    using vm::StockPicture;
    const Colour walnutL = Rgb8(132, 86, 52), walnutD = Rgb8(62, 36, 20);
    const Colour gold = Rgb8(214, 172, 84);
    switch (id) {
        case StockPicture::FrameA:  // walnut moulding with a gilt bead and sight edge
            // Fields are given in the order thick, zones, seed, corners, wood. Designs that stop
            // after the seed keep corners off and the default dark wood.
            return {0.135,
                    {{0.00, 0.07, Shape::Convex, 0.00, Mat::Wood, walnutL},
                     {0.07, 0.50, Shape::Ogee, 0.10, Mat::Wood, walnutL},
                     {0.50, 0.57, Shape::Flat, 0.12, Mat::Gilt, gold},
                     {0.57, 0.68, Shape::Convex, 0.12, Mat::Gilt, gold, Orn::Beads},
                     {0.68, 0.90, Shape::Cove, 0.10, Mat::Wood, walnutL},
                     {0.90, 1.00, Shape::SlopeDown, 0.08, Mat::Gilt, gold}},
                    11,
                    false,
                    walnutD};
        case StockPicture::FrameB:  // red lacquered frame with a gold fillet
            // Without a wood value, worn paint on this frame shows the default dark wood tone.
            return {0.125,
                    {{0.00, 0.10, Shape::Convex, 0.00, Mat::Paint, Rgb8(150, 32, 30)},
                     {0.10, 0.68, Shape::Convex, 0.08, Mat::Paint, Rgb8(168, 38, 34)},
                     {0.68, 0.76, Shape::Convex, 0.08, Mat::Gilt, gold},
                     {0.76, 1.00, Shape::Cove, 0.06, Mat::Paint, Rgb8(140, 30, 28)}},
                    12};
        case StockPicture::FrameC:  // ornate gilt with leaves, beads and fluting
            return {0.15,
                    {{0.00, 0.08, Shape::Convex, 0.00, Mat::Gilt, gold},
                     {0.08, 0.48, Shape::Convex, 0.10, Mat::Gilt, gold, Orn::Leaf},
                     {0.48, 0.58, Shape::Cove, 0.10, Mat::Gilt, gold},
                     {0.58, 0.67, Shape::Convex, 0.10, Mat::Gilt, gold, Orn::Beads},
                     {0.67, 0.93, Shape::SlopeDown, 0.10, Mat::Gilt, gold, Orn::Flutes},
                     {0.93, 1.00, Shape::Convex, 0.04, Mat::Gilt, gold}},
                    13,
                    true};
        case StockPicture::FrameD:  // wide light oak
            return {0.12,
                    {{0.00, 0.06, Shape::Convex, 0.00, Mat::Wood, Rgb8(196, 158, 108)},
                     {0.06, 0.90, Shape::SlopeDown, 0.10, Mat::Wood, Rgb8(196, 158, 108)},
                     {0.90, 1.00, Shape::Convex, 0.02, Mat::Wood, Rgb8(180, 140, 92)}},
                    14,
                    false,
                    Rgb8(128, 92, 56)};
        case StockPicture::FrameE:  // thin black frame around a linen mat with a cut bevel
            // The thickness includes the mat, so the black moulding itself takes only the outer
            // fifth of T.
            return {0.18,
                    {{0.00, 0.20, Shape::Convex, 0.00, Mat::Lacquer, Rgb8(22, 22, 24)},
                     {0.20, 0.23, Shape::SlopeDown, 0.04, Mat::Lacquer, Rgb8(22, 22, 24)},
                     {0.23, 0.96, Shape::Flat, 0.00, Mat::MatBoard, Rgb8(214, 204, 184)},
                     {0.96, 1.00, Shape::SlopeDown, 0.00, Mat::MatBoard, Rgb8(236, 230, 200)}},
                    15};
        case StockPicture::FrameF:  // distressed teal paint over old wood, gilt sight edge
            return {0.15,
                    {{0.00, 0.10, Shape::Convex, 0.00, Mat::Paint, Rgb8(58, 128, 128)},
                     {0.10, 0.45, Shape::Flat, 0.10, Mat::Paint, Rgb8(66, 140, 138)},
                     {0.45, 0.55, Shape::Convex, 0.10, Mat::Paint, Rgb8(58, 128, 128), Orn::Rope},
                     {0.55, 0.90, Shape::Cove, 0.10, Mat::Paint, Rgb8(66, 140, 138)},
                     {0.90, 1.00, Shape::SlopeDown, 0.06, Mat::Gilt, gold}},
                    16,
                    false,
                    Rgb8(96, 70, 46)};
        case StockPicture::FrameG:  // slim silver
            return {0.12,
                    {{0.00, 0.35, Shape::Convex, 0.00, Mat::Silver, Rgb8(196, 198, 202)},
                     {0.35, 0.48, Shape::Cove, 0.06, Mat::Silver, Rgb8(176, 178, 184)},
                     {0.48, 1.00, Shape::SlopeDown, 0.08, Mat::Silver, Rgb8(196, 198, 202)}},
                    17};
        case StockPicture::FrameH:  // glossy blue with a cream inlay line
            return {0.13,
                    {{0.00, 0.68, Shape::Convex, 0.00, Mat::Paint, Rgb8(40, 78, 160)},
                     {0.68, 0.78, Shape::Convex, 0.06, Mat::Paint, Rgb8(236, 226, 196)},
                     {0.78, 1.00, Shape::Cove, 0.04, Mat::Paint, Rgb8(34, 66, 140)}},
                    18};
        case StockPicture::FrameJ:  // baroque gilt with corner rosettes
            return {0.17,
                    {{0.00, 0.06, Shape::Convex, 0.00, Mat::Gilt, gold, Orn::Beads},
                     {0.06, 0.42, Shape::Convex, 0.12, Mat::Gilt, gold, Orn::Leaf},
                     {0.42, 0.50, Shape::Cove, 0.12, Mat::Gilt, gold},
                     {0.50, 0.58, Shape::Convex, 0.12, Mat::Gilt, gold, Orn::Beads},
                     {0.58, 0.84, Shape::SlopeDown, 0.12, Mat::Gilt, gold, Orn::Flutes},
                     {0.84, 0.92, Shape::Convex, 0.06, Mat::Gilt, gold, Orn::Rope},
                     {0.92, 1.00, Shape::SlopeDown, 0.04, Mat::Gilt, gold}},
                    19,
                    true};
        case StockPicture::FrameK:  // rustic weathered barn wood
            return {0.14,
                    {{0.00, 0.05, Shape::Convex, 0.00, Mat::BarnWood, Rgb8(150, 134, 112)},
                     {0.05, 0.94, Shape::Flat, 0.05, Mat::BarnWood, Rgb8(150, 134, 112)},
                     {0.94, 1.00, Shape::SlopeDown, 0.05, Mat::BarnWood, Rgb8(120, 104, 84)}},
                    20};
        case StockPicture::FrameL:  // mahogany with a carved rope and a gilt liner
            return {0.15,
                    {{0.00, 0.07, Shape::Convex, 0.00, Mat::Wood, Rgb8(150, 64, 40)},
                     {0.07, 0.48, Shape::Convex, 0.08, Mat::Wood, Rgb8(150, 64, 40)},
                     {0.48, 0.57, Shape::Convex, 0.10, Mat::Wood, Rgb8(150, 64, 40), Orn::Rope},
                     {0.57, 0.80, Shape::Flat, 0.08, Mat::Wood, Rgb8(150, 64, 40)},
                     {0.80, 1.00, Shape::SlopeDown, 0.08, Mat::Gilt, gold}},
                    21,
                    false,
                    Rgb8(72, 26, 16)};
        case StockPicture::FrameM:  // ornate silver leaf
            return {
                0.14,
                {{0.00, 0.08, Shape::Convex, 0.00, Mat::Silver, Rgb8(192, 194, 198)},
                 {0.08, 0.46, Shape::Convex, 0.10, Mat::Silver, Rgb8(192, 194, 198), Orn::Leaf},
                 {0.46, 0.56, Shape::Cove, 0.10, Mat::Silver, Rgb8(176, 178, 182)},
                 {0.56, 0.66, Shape::Convex, 0.10, Mat::Silver, Rgb8(192, 194, 198), Orn::Beads},
                 {0.66, 1.00, Shape::SlopeDown, 0.10, Mat::Silver, Rgb8(186, 188, 192)}},
                22,
                true};
        case StockPicture::FrameN:  // black lacquer with gold bead and sight edge
        default:
            return {0.14,
                    {{0.00, 0.45, Shape::Convex, 0.00, Mat::Lacquer, Rgb8(18, 18, 20)},
                     {0.45, 0.54, Shape::Convex, 0.08, Mat::Gilt, gold, Orn::Beads},
                     {0.54, 0.90, Shape::Flat, 0.06, Mat::Lacquer, Rgb8(20, 20, 22)},
                     {0.90, 1.00, Shape::SlopeDown, 0.06, Mat::Gilt, gold}},
                    23};
    }
}

// Returns height in units of the zone's width. round is a half-circle over t in [0, 1] that peaks
// at 1 when t = 0.5.
double ShapeHeight(Shape s, double t) {
    const double round = Sqrt(std::max(0.0, 1 - (2 * t - 1) * (2 * t - 1)));
    switch (s) {
        case Shape::Flat:
            return 0;
        case Shape::Convex:
            return 0.45 * round;
        case Shape::Cove:
            return -0.35 * round;
        case Shape::Ogee:
            // Ogee puts a bump on the outer half and a hollow on the inner half: at t = 0.25, 4t −
            // 1 = 0 and the height is 0.35; at t = 0.75, 4t − 3 = 0 and it is −0.25.
            return t < 0.5 ? 0.35 * Sqrt(std::max(0.0, 1 - (4 * t - 1) * (4 * t - 1)))
                           : -0.25 * Sqrt(std::max(0.0, 1 - (4 * t - 3) * (4 * t - 3)));
        case Shape::SlopeUp:
            return 0.25 * t;
        case Shape::SlopeDown:
            // Falls from 0.25 at the outer side to 0 at the inner side.
            return 0.25 * (1 - t);
    }
    return 0;
}

// Relief of an ornament, in units of the zone's width; t across the zone, s along it.
double Ornament(Orn o, double s, double t, double wz) {
    const double round = Sqrt(std::max(0.0, 1 - (2 * t - 1) * (2 * t - 1)));
    switch (o) {
        case Orn::None:
            return 0;
        case Orn::Beads: {
            // Bead period is 1.05 zone widths. Where d = 0 and t = 0.5 the relief is 0.5 − 0.2 =
            // 0.3, and the subtracted roundness sinks the gaps between beads.
            const double p = wz * 1.05;
            const double d = WrapD(s, p) / p - 0.5;
            return 0.5 * Sqrt(std::max(0.0, 1 - 4 * d * d - (2 * t - 1) * (2 * t - 1))) -
                   0.2 * round;
        }
        case Orn::Rope: {
            // Phase grows with both s and t, so the twists slant across the zone; at fixed t one
            // twist repeats every 0.9 zone widths along the side.
            const double phase = s / (wz * 0.9) + t * 0.8;
            return 0.25 * round * (0.5 + 0.5 * Cos(2 * kPi * phase));
        }
        case Orn::Leaf: {
            const double p = wz * 1.4;
            const double a = WrapD(s, p) / p;
            const double lobe = 0.5 + 0.5 * Cos(2 * kPi * (a + 0.22 * Sin(2 * kPi * t)));
            const double vein = 0.5 + 0.5 * Cos(2 * kPi * (a * 3 + t * 1.5));
            return round * (0.28 * lobe * lobe * lobe + 0.05 * vein * lobe);
        }
        case Orn::Flutes: {
            // Flutes are cut in, with negative relief, at a period of at least 6 pixels, so they
            // do not shrink below 6 pixels on narrow zones.
            const double p = std::max(6.0, wz * 0.16);
            return -0.05 * (0.5 + 0.5 * Cos(2 * kPi * s / p));
        }
    }
    return 0;
}

// Feeds MakeFrame's shading: specular scales a highlight of nh raised to shine, tinted by
// specColour.
struct Surface {
    Colour albedo;
    double specular = 0, shine = 10;
    Colour specColour{1, 1, 1};
};

// s runs along the side and u is the distance from the outer edge, so wood, barn wood, paint
// brushing and lacquer follow each side and change at the mitres. Gilt, silver, paint wear and mat
// board use x and y, so they stay continuous around corners.
Surface Material(const Zone& z, const Design& d, double s, double u, int side, double x, double y) {
    // Differs per side: for seed 11 on side 2 it is 11·131 + 2·17 = 1475.
    const uint32_t sd = d.seed * 131u + static_cast<uint32_t>(side) * 17u;
    Surface out;
    auto wood = [&](Colour light, Colour dark) {
        // Rings run across the frame along u, warped along s by the Fbm term.
        const double q = u / 7.0 + 2.5 * Fbm(s / 420.0, u / 55.0, 3, sd + 1);
        const double rings = Pow(0.5 + 0.5 * Sin(2 * kPi * q), 3);
        const double pores = 0.5 + 0.5 * Noise(s / 22.0, u * 1.3, sd + 2);
        const double figure = 0.5 + 0.5 * Fbm(s / 160.0, u / 20.0, 3, sd + 3);
        return Mix(light, dark, Clamp01(0.5 * rings + 0.25 * pores + 0.35 * figure - 0.1));
    };
    switch (z.mat) {
        case Mat::Wood:
            out.albedo = wood(z.colour, d.wood);
            out.specular = 0.12;
            out.shine = 18;
            break;
        case Mat::BarnWood: {
            const double streak = Fbm(s / 520.0, u / 1.8, 4, sd + 4);
            const double crack =
                SmoothStep(0.95, 0.99, 1 - std::abs(Noise(s / 700.0, u / 6.0, sd + 5)));
            const double plank = 0.5 + 0.5 * Fbm(s / 600.0, u / 60.0, 2, sd + 6);
            Colour c = Mix(z.colour, Rgb8(86, 76, 66), Clamp01(0.5 + 0.8 * streak));
            c = Mix(c, Rgb8(168, 150, 124), 0.3 * plank);
            out.albedo = Scale(c, 1 - 0.6 * crack);
            out.specular = 0.03;
            break;
        }
        case Mat::Gilt: {
            const double tone = 0.5 + 0.5 * Fbm(x / 90.0, y / 90.0, 3, sd + 7);
            Colour c = Mix(z.colour, Rgb8(150, 108, 42), 0.6 * tone);
            const double wear = Fbm(x / 14.0, y / 14.0, 3, sd + 8);
            // Above 0.42 the reddish base shows through, reaching 80% by 0.55.
            if (wear > 0.42) c = Mix(c, Rgb8(140, 62, 40), SmoothStep(0.42, 0.55, wear) * 0.8);
            out.albedo = c;
            out.specular = 0.55;
            out.shine = 24;
            out.specColour = Rgb8(255, 236, 170);
            break;
        }
        case Mat::Silver: {
            const double tone = 0.5 + 0.5 * Fbm(x / 70.0, y / 70.0, 3, sd + 9);
            out.albedo = Scale(z.colour, 0.82 + 0.18 * tone);
            out.specular = 0.6;
            out.shine = 30;
            break;
        }
        case Mat::Paint: {
            const double brush = Noise(s / 70.0, u / 1.6, sd + 10);
            Colour c = Scale(z.colour, 0.94 + 0.06 * brush);
            // Worn to the wood on the raised parts and along the edges.
            const double wear = Fbm(x / 26.0, y / 26.0, 4, sd + 11);
            // Paint whose blue exceeds 0.8 wears only where the Fbm passes 0.9; other paint starts
            // wearing at 0.38.
            const double thr = z.colour.b > 0.8 ? 0.9 : 0.38;
            if (wear > thr)
                c = Mix(c, wood(Rgb8(150, 112, 74), d.wood), SmoothStep(thr, thr + 0.08, wear));
            out.albedo = c;
            out.specular = 0.25;
            out.shine = 30;
            break;
        }
        case Mat::Lacquer: {
            out.albedo = Scale(z.colour, 0.9 + 0.1 * Noise(s / 90.0, u / 4.0, sd + 12));
            out.specular = 0.7;
            out.shine = 60;
            break;
        }
        case Mat::MatBoard: {
            // A fixed sine weave in pixel coordinates, the same on every side.
            const double weave = 0.5 + 0.25 * Sin(x * 2.1) * Sin(y * 2.1);
            const double fib = Noise(x / 3.0, y / 3.0, sd + 13);
            out.albedo = Scale(z.colour, 0.96 + 0.03 * weave + 0.02 * fib);
            out.specular = 0.0;
            break;
        }
    }
    return out;
}

}  // namespace

// Works in two passes. The first assigns each pixel closer than T to an edge a height, zone and
// side. The second shades those pixels from normals by central differences, a half-vector
// highlight and a cavity term, and shades the opening.
Picture MakeFrame(vm::StockPicture id) {
    const vm::StockPictureInfo& info = vm::StockInfo(id);
    const int W = info.width, H = info.height;
    const Design d = DesignFor(id);
    // Rounded down to whole pixels: an 800×600 picture with FrameA gives 600·0.135 = 81.
    const double T = std::floor(std::min(W, H) * d.thick);
    Grey height(W, H, 0.0f);
    // −1 marks the opening; the shading pass relies on it to tell frame from opening.
    std::vector<int16_t> zoneOf(static_cast<size_t>(W) * H, -1);
    std::vector<uint8_t> sideOf(static_cast<size_t>(W) * H, 0);
    // Heights of the moulding.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Distances from the pixel centre to the left, right, top and bottom edges.
            const double dl = x + 0.5, dr = W - x - 0.5, dt = y + 0.5, db = H - y - 0.5;
            double u = dl;
            int side = 3;  // 0 top, 1 right, 2 bottom, 3 left
            double s = y;
            // A side replaces the current one only when strictly closer, so ties on a diagonal
            // stay with the side tested first. That makes the mitres: pixel (0, 0) has dl = dt =
            // 0.5 and stays on the left.
            if (dt < u) u = dt, side = 0, s = x;
            if (dr < u) u = dr, side = 1, s = y;
            if (db < u) u = db, side = 2, s = x;
            // Pixels T or more from every edge are the opening and keep zone −1.
            if (u >= T) continue;
            const double f = u / T;
            size_t zi = 0;
            while (zi + 1 < d.zones.size() && f >= d.zones[zi].u1) ++zi;
            const Zone& z = d.zones[zi];
            // t is the local position from 0 to 1 across the zone and wz is the zone's width in
            // pixels: with T = 81, FrameA's 0.07–0.50 band is 0.43·81 ≈ 34.8 pixels.
            const double t = (f - z.u0) / (z.u1 - z.u0), wz = (z.u1 - z.u0) * T;
            // Lift, profile and ornament are all scaled to pixels, so heights and the later
            // gradients share one unit.
            double h = z.lift * T + ShapeHeight(z.shape, t) * wz + Ornament(z.orn, s, t, wz) * wz;
            if (d.corners) {
                // Rosettes where two sides meet.
                const double cx = std::min(dl, dr) - 0.32 * T, cy = std::min(dt, db) - 0.32 * T;
                const double r = Sqrt(cx * cx + cy * cy), R = 0.27 * T;
                if (r < R) {
                    const double a = Atan2(cy, cx);
                    const double petals = 0.5 + 0.5 * Cos(8 * a + r / R * 2.5);
                    const double dome = Sqrt(std::max(0.0, 1 - (r / R) * (r / R)));
                    // The rosette only raises the surface and never cuts into the moulding.
                    h = std::max(h,
                                 z.lift * T + 0.1 * T + R * (0.35 * dome + 0.12 * petals * dome));
                }
            }
            height.At(x, y) = static_cast<float>(h);
            zoneOf[static_cast<size_t>(y) * W + x] = static_cast<int16_t>(zi);
            sideOf[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(side);
        }
    // Recesses gather dirt and shadow: compare each height with its neighbourhood.
    Grey blurred = height;
    BoxBlur(blurred, std::max(2, static_cast<int>(T / 30)), 2, false);
    Rgb out(W, H, {1, 1, 1});
    // Light from the upper left and toward the viewer. The vector is nearly unit length, since its
    // squares sum to 0.9989.
    const double lx = -0.55, ly = -0.6, lz = 0.58;
    // Half vector between the light and the view direction (0, 0, 1), normalised for the
    // highlight.
    const double hl = Sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
    const double hx = lx / hl, hy = ly / hl, hz = (lz + 1) / hl;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int zi = zoneOf[static_cast<size_t>(y) * W + x];
            if (zi < 0) {
                // The opening, with the frame's shadow falling in from the top and left.
                const double du = std::min(x + 0.5, y + 0.5) - T;
                const double shade = 1 - 0.22 * SmoothStep(8, 0, du);
                out.Set(x, y, {shade, shade, shade});
                continue;
            }
            const int side = sideOf[static_cast<size_t>(y) * W + x];
            const double s = (side == 0 || side == 2) ? x : y;
            const double u =
                std::min(std::min(x + 0.5, W - x - 0.5), std::min(y + 0.5, H - y - 0.5));
            // Neighbours outside the picture are clamped to the border. A neighbour in the opening
            // takes the centre's own height, so the sight edge shows no cliff down to 0.
            auto Hh = [&](int xx, int yy) {
                xx = std::clamp(xx, 0, W - 1);
                yy = std::clamp(yy, 0, H - 1);
                if (zoneOf[static_cast<size_t>(yy) * W + xx] < 0)
                    return static_cast<double>(height.At(x, y));
                return static_cast<double>(height.At(xx, yy));
            };
            // Central differences. The normal is (−gx, −gy, 1) divided by its length.
            const double gx = (Hh(x + 1, y) - Hh(x - 1, y)) * 0.5;
            const double gy = (Hh(x, y + 1) - Hh(x, y - 1)) * 0.5;
            const double nl = Sqrt(gx * gx + gy * gy + 1);
            const double nx = -gx / nl, ny = -gy / nl, nz = 1 / nl;
            // Lambert diffuse term, cut off at 0 for faces turned away from the light.
            const double diff = std::max(0.0, nx * lx + ny * ly + nz * lz);
            const double nh = std::max(0.0, nx * hx + ny * hy + nz * hz);
            const Surface m = Material(d.zones[zi], d, s, u, side, x, y);
            // Negative where the surface lies below its blurred surroundings. With T = 81 the
            // divisor is 4.86, so a cavity of −2.43 gives 0.5, which is clamped to 0.55.
            const double cavity = height.At(x, y) - blurred.At(x, y);
            const double ao = Clamp(1 + cavity / (T * 0.06), 0.55, 1.1);
            const double specular = m.specular * Pow(nh, m.shine);
            // Ambient 0.32 plus diffuse, darkened by the cavity term, before the highlight is
            // added.
            Colour c = Scale(m.albedo, (0.32 + 0.9 * diff) * ao);
            c = Add(c, Scale(m.specColour, specular));
            // The mitre joints and the outer edge show as fine dark lines.
            const double mitre =
                std::abs(std::min(x + 0.5, W - x - 0.5) - std::min(y + 0.5, H - y - 0.5));
            if (mitre < 0.8) c = Scale(c, 0.8);
            // Darkens roughly the outermost pixel ring.
            if (u < 1.2) c = Scale(c, 0.7);
            // Keep every frame pixel out of the light test (blue at most 205).
            if (c.b > 205 / 255.0) c.b = 205 / 255.0;
            out.Set(x, y, c);
        }
    return ToPicture(out);
}

}  // namespace stockgen

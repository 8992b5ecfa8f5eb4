// The start-up pictures, the window backdrops and the small window pictures.
#include <algorithm>
#include <cmath>

#include "tools/stockgen/Pictures.h"

namespace stockgen {

namespace {

// Blends toward the over colour by a, clamped to 0..1 first, so layers can pass raw coverage
// values that overshoot either end.
Colour Over(Colour under, Colour over, double a) {
    return Mix(under, over, Clamp01(a));
}

// ---- the start-up landscape ----------------------------------------------------------------

struct Tree {
    // The radius is horizontal; Canopy divides vertical offsets by 0.92 r, so each canopy is
    // slightly flatter than a circle.
    double x, y, r;  // canopy centre and radius, in pixels
    // Canopy draws its edge noise and leaf cells from this seed and seed+1 to seed+4, so each tree
    // needs its own base seed to look different.
    uint32_t seed;
    Colour dark, light;
};

// Canopy coverage and lit colour of one tree at (px, py); coverage 0 outside.
double Canopy(const Tree& t, double px, double py, Colour& out) {
    // Offsets are in units of the radius, so r = 1 lies on the nominal outline before the noisy
    // edge moves it.
    const double dx = (px - t.x) / t.r, dy = (py - t.y) / (t.r * 0.92);
    const double r = Sqrt(dx * dx + dy * dy);
    // The noisy edge reaches at most about 1.28 and the ramp ends below it, so nothing beyond 1.45
    // can be covered and the Worley and noise work is skipped there.
    if (r > 1.45) return 0;
    // The outline radius wobbles with fractal noise scaled to the tree's size, so small and large
    // canopies get a similar number of bumps.
    const double edge = 1 + 0.28 * Fbm(px / (t.r * 0.35), py / (t.r * 0.35), 4, t.seed);
    // Coverage changes only in a band 0.04 radii wide just inside the wobbly edge, giving a soft
    // but narrow rim.
    const double cov = SmoothStep(edge, edge - 0.04, r);
    if (cov <= 0) return 0;
    // Leaf clusters: small cells, each lit from the upper left.
    const double k = 9.0 / t.r;
    // k makes the leaf cells scale with the tree: about nine cells per radius, whatever the tree's
    // pixel size.
    const Cells c = Worley(px * k, py * k, t.seed + 1);
    const double cluster = Clamp01(1 - c.f1 * 1.3);
    // Light falls as dx + dy grows, so the upper left (both offsets negative) is brightest.
    // Cluster centres add light and fine noise breaks up the gradient.
    const double light = Clamp01(0.55 - 0.45 * (dx + dy) * 0.7 + 0.35 * (cluster - 0.5) +
                                 0.15 * Noise(px / 3.0, py / 3.0, t.seed + 2));
    const Cells fine = Worley(px * k * 3.1, py * k * 3.1, t.seed + 3);
    const double leaves = Clamp01(1 - fine.f1 * 1.2);
    const double lit = Clamp01(light + 0.25 * (leaves - 0.5) +
                               0.2 * Fbm(px / (t.r * 0.3), py / (t.r * 0.3), 3, t.seed + 4));
    // The final shade picks a point between the tree's dark and light colours. Scale then
    // brightens cluster and leaf centres, up to 1.08 times when both are full.
    out = Mix(t.dark, t.light, lit);
    out = Scale(out, 0.82 + 0.12 * cluster + 0.14 * leaves);
    return cov;
}

// The point's side of a segment (for filled polygons by half-planes).
double Side(Pt a, Pt b, double x, double y) {
    // This is the 2D cross product of (b - a) and (point - a). Its sign tells which side of the
    // line through a and b the point lies on, and its size is the distance times the edge length.
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Coverage of a convex polygon given clockwise on screen, soft over about a pixel.
double PolyCover(const std::vector<Pt>& p, double x, double y) {
    // m ends as the smallest signed distance to any edge, which is the distance to the nearest
    // edge for points inside.
    double m = 1e9;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt a = p[i], b = p[(i + 1) % p.size()];
        const double len = Sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        // Dividing by the edge length turns the cross product into a distance in pixels. Inside
        // every edge it is positive for this winding with screen y pointing down.
        m = std::min(m, Side(a, b, x, y) / len);
    }
    // A point exactly on an edge gets 0.5, one half pixel inside gets 1 and one half pixel outside
    // gets 0, which softens the border over one pixel.
    return Clamp01(m + 0.5);
}

// Layers are composited back to front for each pixel: sky and clouds, far ridge, fields, tree
// line, meadow with path and flowers, barn, fence, then the big tree. A later layer covers an
// earlier one.
Rgb RenderLandscape(int W, int H) {
    Rgb img(W, H);
    const double horizon = 0.40 * H;
    // Far ridge height in pixels for column x: about 0.30 H, plus fractal noise and a slow sine.
    // Smaller y is higher on screen.
    auto ridgeFar = [&](double x) {
        return H * (0.30 + 0.05 * Fbm(x / W * 3.0, 0.3, 5, 901) - 0.035 * Sin(x / W * 4.2 + 0.6));
    };
    // Near hill line, around 0.385 H. The tree line is placed from it too, so the trees sit on the
    // hills.
    auto ridgeHill = [&](double x) {
        return H * (0.385 + 0.025 * Sin(x / W * 5.5 + 1.3) + 0.012 * Fbm(x / W * 8, 1.7, 3, 902));
    };
    std::vector<Tree> line;
    {
        // A fixed seed makes the tree spacing and sizes the same on every run.
        Rng rng(903);
        // Trees are placed left to right with random gaps of 1.8% to 3.5% of the width, starting
        // at 0.26 W.
        for (double x = 0.26 * W; x < 0.98 * W; x += rng.Range(0.018, 0.035) * W) {
            // This gap keeps trees out of the columns where the barn is drawn, which spans 0.625 W
            // to 0.815 W.
            if (x > 0.60 * W && x < 0.83 * W) continue;  // the barn stands clear
            const double r = rng.Range(0.022, 0.04) * W;
            // Each canopy centre sits a little below the hill line and is raised by 0.3 r, so
            // larger trees rise higher. Seeds step by 7 per tree so the seed ranges used by Canopy
            // never overlap.
            line.push_back({x, ridgeHill(x) + 0.03 * H - r * 0.3, r,
                            static_cast<uint32_t>(904 + line.size() * 7), Rgb8(28, 52, 22),
                            Rgb8(96, 132, 48)});
        }
    }
    // The large foreground tree, whose trunk is drawn later at about 0.15 W, and a second canopy
    // behind it at the left edge.
    const Tree big{0.15 * W, 0.24 * H, 0.17 * W, 960, Rgb8(24, 46, 18), Rgb8(118, 156, 54)};
    const Tree big2{0.05 * W, 0.36 * H, 0.1 * W, 961, Rgb8(24, 46, 18), Rgb8(108, 146, 50)};
    // Barn geometry (pixels).
    const double bx0 = 0.625 * W, bx1 = 0.715 * W, bx2 = 0.815 * W;
    // Y levels of the barn. The apex is highest on screen (smallest y) and the ground line is
    // lowest.
    const double eave = 0.50 * H, ground = 0.605 * H, apex = 0.425 * H;
    // The gable triangle and the front rectangle together form the lit end wall. They are kept as
    // separate polygons because PolyCover needs convex shapes.
    const std::vector<Pt> gable = {{bx0, eave}, {(bx0 + bx1) / 2, apex}, {bx1, eave}};
    const std::vector<Pt> front = {{bx0, eave}, {bx1, eave}, {bx1, ground}, {bx0, ground}};
    // The long side slopes slightly between eave and ground to suggest perspective.
    const std::vector<Pt> sideWall = {
        {bx1, eave}, {bx2, eave + 0.008 * H}, {bx2, ground - 0.004 * H}, {bx1, ground}};
    // The roof is a quadrilateral from the apex back along the ridge and down to the far eave. It
    // is drawn after both walls so it covers their top edges.
    const std::vector<Pt> roof = {{(bx0 + bx1) / 2, apex},
                                  {(bx0 + bx1) / 2 + (bx2 - bx1), apex + 0.01 * H},
                                  {bx2 + 0.006 * W, eave + 0.01 * H},
                                  {bx1 + 0.004 * W, eave - 0.004 * H}};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // px and py sample pixel centres. X and Y are the same position as fractions of the
            // picture size.
            const double px = x + 0.5, py = y + 0.5, X = px / W, Y = py / H;
            // Sky with drifting cumulus.
            const double sk = Clamp01(py / horizon);
            Colour c = Mix(Rgb8(58, 108, 184), Rgb8(190, 210, 226), Pow(sk, 1.6));
            // Cloud density grows toward the top of the sky, through the 0.35 (1 - sk^0.7) term,
            // and the 0.18 offset thins the clouds overall.
            const double cl =
                Fbm(X * 3.2, Y * 8.0, 6, 910, 0, 0, 0.55) + 0.35 * (1 - Pow(sk, 0.7)) - 0.18;
            const double dens = SmoothStep(0.02, 0.32, cl);
            if (dens > 0) {
                // Compares noise a little higher up with the local density. Where density drops
                // upward, the cloud tops come out lighter.
                const double lit =
                    Clamp01(0.65 + 2.2 * (Fbm(X * 3.2, Y * 8.0 - 0.08, 6, 910, 0, 0, 0.55) - cl));
                c = Over(c, Mix(Rgb8(162, 172, 192), Rgb8(252, 251, 246), lit), dens);
            }
            // Far mountains in haze.
            const double rf = ridgeFar(px);
            // Only pixels below the ridge line are mountain. Their colour lightens over 0.08 H
            // below the ridge, and the ridge edge is antialiased over about 1.2 pixels.
            if (py > rf) {
                const double tex = Fbm(X * 24, Y * 30, 4, 911);
                Colour m =
                    Mix(Rgb8(104, 128, 158), Rgb8(150, 168, 188), Clamp01((py - rf) / (0.08 * H)));
                m = Scale(m, 0.94 + 0.08 * tex);
                c = Over(c, m, SmoothStep(0, 1.2, py - rf));
            }
            // Hills of fields and hedges.
            const double rh = ridgeHill(px);
            if (py > rh) {
                // depth goes from 0 at the hill line to 1 at 0.3 H below it.
                const double depth = Clamp01((py - rh) / (0.3 * H));
                const double wx = X * 7 + 0.4 * Fbm(X * 4, Y * 4, 3, 912);
                // Vertical cell scale shrinks with depth: the factor is 80 at depth 0 and about
                // 22.9 at depth 1. Fields therefore look thin and packed near the horizon and
                // larger nearer the viewer.
                const double wy = (py - rh) / H * 32 / (0.4 + depth);
                const Cells cells = Worley(wx, wy, 913);
                const Colour fields[6] = {Rgb8(112, 150, 52), Rgb8(84, 126, 44),
                                          Rgb8(206, 186, 52), Rgb8(176, 158, 88),
                                          Rgb8(128, 160, 64), Rgb8(96, 138, 50)};
                // Each Worley cell takes one of six field colours from its id.
                Colour f = fields[cells.id % 6];
                f = Scale(f, 0.9 + 0.12 * Fbm(X * 60, Y * 90, 3, 914));
                // Hedges appear where the nearest and second-nearest cell distances are close,
                // which is along cell borders. A little noise makes them ragged.
                const double hedge =
                    SmoothStep(0.05, 0.01, cells.f2 - cells.f1 + 0.03 * Noise(X * 90, Y * 90, 926));
                f = Mix(f, Rgb8(52, 80, 36), hedge * 0.7);
                f = Mix(f, Rgb8(160, 178, 190), 0.35 * (1 - depth));  // haze in the distance
                c = Over(c, f, SmoothStep(0, 1.2, py - rh));
            }
            // The tree line behind the barn.
            for (const Tree& t : line) {
                // A cheap bounding-box cull. It is wider than the largest extent Canopy can cover,
                // so no canopy is cut off.
                if (std::abs(px - t.x) > t.r * 1.5 || std::abs(py - t.y) > t.r * 1.5) continue;
                Colour tc;
                const double cov = Canopy(t, px, py, tc);
                // Distant trees are mixed 18% toward a haze colour.
                if (cov > 0) c = Over(c, Mix(tc, Rgb8(150, 170, 180), 0.18), cov);
            }
            // Meadow in front.
            const double meadowTop = 0.56 * H + 0.02 * H * Sin(X * 3 + 0.4);
            if (py > meadowTop) {
                // near runs from 0 at the meadow's top edge to 1 at the bottom of the picture.
                const double near = Clamp01((py - meadowTop) / (H - meadowTop));
                // Grass blades are stretched: strong horizontal frequency, with vertical frequency
                // rising toward the viewer.
                const double blades = Fbm(X * 420, Y * 30 * (1 + near), 3, 915);
                Colour g = Mix(Rgb8(118, 158, 58), Rgb8(92, 146, 40), near);
                g = Scale(g, 0.84 + 0.2 * blades + 0.16 * Fbm(X * 6, Y * 9, 4, 916) +
                                 0.1 * Fbm(X * 900, Y * 60, 2, 927));
                g = Mix(g, Rgb8(150, 160, 70),
                        0.25 * SmoothStep(0.2, 0.6, Fbm(X * 3, Y * 5, 3, 928)));
                c = Over(c, g, SmoothStep(0, 1.5, py - meadowTop));
                // The path to the barn door.
                const double tp = Clamp01((py - ground) / (H - ground));
                // The path centre moves from 0.67 W at the barn (about the door) to 0.47 W at the
                // bottom, with a slight sine wobble.
                const double pc = W * (Lerp(0.67, 0.47, Pow(tp, 0.8)) + 0.02 * Sin(tp * 5));
                // The half-width widens from 0.006 W to 0.1 W as tp goes from 0 to 1, which gives
                // the path perspective.
                const double pw = W * Lerp(0.006, 0.1, tp);
                // The path starts two pixels above the ground line so it meets the barn's base
                // without a gap.
                if (py > ground - 2) {
                    const double edge =
                        std::abs(px - pc) - pw * (1 + 0.12 * Noise(X * 40, Y * 40, 917));
                    // Coverage fades over three pixels centred on the noisy edge.
                    const double a = SmoothStep(1.5, -1.5, edge);
                    if (a > 0) {
                        const double peb = Worley(X * 260, Y * 160, 918).f1;
                        Colour pth = Scale(Rgb8(172, 142, 100),
                                           0.85 + 0.2 * peb + 0.1 * Fbm(X * 50, Y * 50, 3, 919));
                        c = Over(c, pth, a);
                    }
                }
                // Wild flowers, larger near the viewer.
                const double fs = 0.4 + 2.6 * near;
                const Cells fl = Worley(px / (6 * fs), py / (4 * fs), 920);
                // Only cells whose id has a low 3-bit value below 3 carry a flower, which is 3 of
                // every 8 ids. Flowers are kept off the path using a margin of 10% of its
                // half-width.
                if ((fl.id & 7) < 3 && fl.f1 < 0.22 && std::abs(px - pc) > pw * 1.1) {
                    const Colour petals[3] = {Rgb8(250, 224, 60), Rgb8(246, 244, 236),
                                              Rgb8(168, 110, 196)};
                    // Petal colour comes from the id's higher bits, so it does not depend on the
                    // bits that chose whether the cell has a flower.
                    c = Over(c, petals[(fl.id >> 3) % 3], SmoothStep(0.22, 0.12, fl.f1));
                }
            }
            // The barn: lit gable end, shaded long side, dark roof, white trim.
            {
                // Gable and front share one coverage value, the larger of the two, so the seam
                // between them gets no visible line.
                const double ag = std::max(PolyCover(gable, px, py), PolyCover(front, px, py));
                if (ag > 0) {
                    // Vertical boards repeat every 0.0045 W, with slight noise along them.
                    const double board = 0.92 + 0.08 * Cos(2 * kPi * px / (0.0045 * W)) +
                                         0.05 * Fbm(X * 80, Y * 6, 3, 921);
                    Colour wall = Scale(Rgb8(172, 46, 34), board);
                    const double dx0 = (bx0 + bx1) / 2, dw = 0.022 * W;
                    // The door is centred under the apex, 0.044 W wide, from 0.535 H down to the
                    // ground.
                    if (std::abs(px - dx0) < dw && py > 0.535 * H) {
                        wall = Rgb8(96, 28, 22);
                        // u and v map the door to 0..1. The trim follows both diagonals (u = v and
                        // u + v = 1), the two sides, and the top edge (v < 0.05).
                        const double u = (px - dx0 + dw) / (2 * dw),
                                     v = (py - 0.535 * H) / (ground - 0.535 * H);
                        if (std::abs(u - v) < 0.05 || std::abs(u + v - 1) < 0.05 || u < 0.05 ||
                            u > 0.95 || v < 0.05)
                            wall = Rgb8(236, 232, 222);
                    }
                    // A small dark opening in the gable above the door.
                    if (std::abs(px - dx0) < 0.009 * W && std::abs(py - 0.47 * H) < 0.012 * H)
                        wall = Rgb8(30, 28, 32);
                    c = Over(c, wall, ag);
                }
                const double as = PolyCover(sideWall, px, py);
                if (as > 0) {
                    const double board = 0.92 + 0.08 * Cos(2 * kPi * px / (0.0045 * W));
                    Colour wall = Scale(Rgb8(116, 32, 26), board);
                    // Two small dark windows on the long side, given in fractions of the picture
                    // size.
                    for (double wxp : {0.745, 0.785})
                        if (std::abs(X - wxp) < 0.008 && std::abs(Y - 0.535) < 0.014)
                            wall = Rgb8(26, 24, 28);
                    c = Over(c, wall, as);
                }
                const double ar = PolyCover(roof, px, py);
                if (ar > 0) {
                    // Shearing px by (py - apex) * 0.9 tilts the roof ribs so they run down the
                    // slope instead of straight down.
                    const double rib =
                        0.88 + 0.12 * Cos(2 * kPi * (px - (py - apex) * 0.9) / (0.004 * W));
                    c = Over(
                        c,
                        Scale(Rgb8(84, 80, 78), rib * (0.92 + 0.1 * Fbm(X * 40, Y * 40, 3, 922))),
                        ar);
                }
                // Trim along the gable's edges.
                for (size_t i = 0; i + 1 < gable.size(); ++i) {
                    const Pt a = gable[i], b = gable[i + 1];
                    const double len = Sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
                    // t is the projection of the pixel onto the edge, from 0 at a to 1 at b.
                    // Pixels beyond either end are skipped, so the trim stops at the corners.
                    const double t =
                        ((px - a.x) * (b.x - a.x) + (py - a.y) * (b.y - a.y)) / (len * len);
                    if (t < 0 || t > 1) continue;
                    const double dist = std::abs(Side(a, b, px, py)) / len;
                    c = Over(c, Rgb8(238, 234, 226), SmoothStep(0.004 * W, 0.002 * W, dist));
                }
            }
            // Fence posts and rails across the meadow.
            {
                // The fence base rises from 0.76 H at X = 0.22 as it goes right, running away from
                // the viewer.
                const double fy = 0.76 * H - (X - 0.22) * 0.16 * H;
                if (X > 0.22 && X < 0.58) {
                    // Posts shrink with distance: at X = 0.58 they are about 68% of their height
                    // at X = 0.22.
                    const double postH = 0.11 * H * (1 - (X - 0.22) * 0.9);
                    for (double rail : {0.25, 0.62}) {
                        // A rail at fraction f of the post height sits postH (1 - f) above the
                        // base. The values 0.25 and 0.62 place two rails.
                        const double ry = fy - postH * (1 - rail);
                        const double d = std::abs(py - ry);
                        const double a = SmoothStep(0.006 * H, 0.004 * H, d);
                        if (a > 0) {
                            const Colour wood =
                                Scale(Rgb8(140, 118, 90), 0.8 + 0.2 * Fbm(X * 200, Y * 20, 3, 923) +
                                                              0.15 * (ry - py) / (0.006 * H));
                            c = Over(c, wood, a);
                        }
                    }
                    // Post spacing and width narrow toward the right to match the fence's
                    // perspective.
                    const double pitch = 0.045 * W * (1 - (X - 0.22) * 0.8);
                    // local is the pixel's offset inside its post period. A post occupies the
                    // first pw pixels of each period.
                    const double local = WrapD(px - 0.22 * W, pitch);
                    const double pw = 0.006 * W * (1 - (X - 0.22) * 0.7);
                    if (local < pw && py > fy - postH - 0.01 * H && py < fy + 0.01 * H) {
                        // The left 40% of each post is lit at 1.1 and the rest shaded at 0.75.
                        const double sh = local / pw;
                        const Colour post = Scale(
                            Rgb8(128, 108, 84),
                            (sh < 0.4 ? 1.1 : 0.75) * (0.85 + 0.2 * Fbm(X * 40, Y * 300, 3, 924)));
                        // Both sides of each post are antialiased over one pixel.
                        c = Over(c, post,
                                 SmoothStep(0, 1.0, local) * SmoothStep(pw, pw - 1, local));
                    }
                }
            }
            // The big tree on the left: shadow on the grass, trunk, canopy.
            {
                // The shadow is an ellipse on the grass right of the trunk, with half-axes 0.16 W
                // and 0.045 H.
                const double sx = (px - 0.29 * W) / (0.16 * W), sy = (py - 0.72 * H) / (0.045 * H);
                const double shadow = SmoothStep(1.0, 0.6, Sqrt(sx * sx + sy * sy));
                // It is applied only below the meadow top, so the shadow never darkens sky or
                // hills.
                if (shadow > 0 && py > meadowTop) c = Scale(c, 1 - 0.35 * shadow);
                const double trunkC = 0.15 * W + 0.01 * W * Sin(Y * 9);
                // The trunk half-width flares by up to 80% between Y = 0.6 and 0.72, which forms
                // the root base.
                const double trunkW = 0.018 * W * (1 + 0.8 * SmoothStep(0.6, 0.72, Y));
                const double td = std::abs(px - trunkC) - trunkW;
                if (Y > 0.3 && Y < 0.73) {
                    // The trunk fades out over the last pixel row above 0.73 H, so it ends on the
                    // grass.
                    const double a = SmoothStep(1, -1, td) * SmoothStep(0.73 * H, 0.72 * H, py);
                    if (a > 0) {
                        const double bark = Fbm(X * 300, Y * 20, 4, 925);
                        // The lit side is left of the trunk's centre, matching the canopy light
                        // from the upper left.
                        const double lit = Clamp01(0.65 - (px - trunkC) / trunkW * 0.4);
                        c = Over(
                            c, Scale(Rgb8(92, 74, 56), (0.55 + 0.6 * lit) * (0.8 + 0.3 * bark)), a);
                    }
                }
                // big2 is painted first, so the main canopy overlaps it.
                for (const Tree* t : {&big2, &big}) {
                    Colour tc;
                    const double cov = Canopy(*t, px, py, tc);
                    if (cov > 0) c = Over(c, tc, cov);
                }
            }
            // Every layer above only blends into c, so each pixel is written once.
            img.Set(x, y, c);
        }
    return img;
}

// Averages each 2 x 2 block into one pixel. For an odd size the last row or column is dropped, so
// a width of 5 gives 2.
Rgb Downsample2(const Rgb& a) {
    Rgb out(a.w / 2, a.h / 2);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const Colour p = a.At(2 * x, 2 * y), q = a.At(2 * x + 1, 2 * y);
            const Colour r = a.At(2 * x, 2 * y + 1), s = a.At(2 * x + 1, 2 * y + 1);
            out.Set(x, y,
                    {(p.r + q.r + r.r + s.r) / 4, (p.g + q.g + r.g + s.g) / 4,
                     (p.b + q.b + r.b + s.b) / 4});
        }
    return out;
}

}  // namespace

Picture MakeStartupSource() {
    const vm::StockPictureInfo& info = vm::StockInfo(vm::StockPicture::StartupSource);
    // The landscape is rendered at twice the stock size and averaged down, which smooths hard
    // edges such as the fence and the barn trim.
    Rgb img = Downsample2(RenderLandscape(info.width * 2, info.height * 2));
    // A camera's touch: slight vignette, warm cast and sensor grain.
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const double dx = (x + 0.5) / img.w - 0.5, dy = (y + 0.5) / img.h - 0.5;
            // Brightness falls toward the corners: at a corner dx² + dy² = 0.5, so the factor is
            // 0.78. At the centre it is 1.
            const double vig = 1 - 0.22 * (dx * dx + dy * dy) * 2;
            // The grain is hashed per pixel, so it is the same on every run, and it stays within
            // ±0.009.
            const double grain =
                (HashUnit(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 930) - 0.5) * 0.018;
            Colour c = Scale(img.At(x, y), vig);
            // Red is raised 2% and blue cut 3%, which gives the warm cast. The same grain value
            // goes into all three channels.
            c = {c.r * 1.02 + grain, c.g + grain, c.b * 0.97 + grain};
            img.Set(x, y, c);
        }
    return ToPicture(img);
}

// The source is read as packed 8-bit RGB, three bytes per pixel. Its alpha is not used.
Picture MakeStartupResult(const Picture& source) {
    // An ink-and-wash drawing of the start-up photograph: flattened colour areas
    // (a Kuwahara filter), pen outlines where the tone changes, light washes on grained paper.
    const int w = source.w, h = source.h;
    Rgb img(w, h);
    for (int i = 0; i < w * h; ++i)
        img.Set(
            i % w, i / w,
            {source.px[3 * i] / 255.0, source.px[3 * i + 1] / 255.0, source.px[3 * i + 2] / 255.0});
    auto lum = [](Colour c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; };
    // Each of the three passes uses four overlapping 4 x 4 squares, one per corner around the
    // pixel (r = 3 gives offsets -3..0 or 0..3). The pixel takes the mean colour of the square
    // whose luminance varies least.
    for (int pass = 0; pass < 3; ++pass) {
        const int r = 3;
        Rgb next(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double best = 1e9;
                Colour bestC;
                for (int q = 0; q < 4; ++q) {
                    // Bit 0 of q picks the left or right square, and bit 1 picks the upper or
                    // lower one.
                    const int sx = (q & 1) ? 0 : -r, sy = (q & 2) ? 0 : -r;
                    Colour sum{0, 0, 0};
                    double l1 = 0, l2 = 0;
                    int n = 0;
                    for (int dy = sy; dy <= sy + r; ++dy)
                        for (int dx = sx; dx <= sx + r; ++dx) {
                            // Coordinates are clamped, so squares at the border repeat edge pixels
                            // and n is always 16.
                            const Colour c =
                                img.At(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
                            sum = Add(sum, c);
                            const double l = lum(c);
                            l1 += l;
                            l2 += l * l;
                            ++n;
                        }
                    // The variance uses E[l²] - E[l]². A flat square scores 0 and wins, so areas
                    // flatten while edges stay sharp.
                    const double var = l2 / n - (l1 / n) * (l1 / n);
                    if (var < best) best = var, bestC = Scale(sum, 1.0 / n);
                }
                next.Set(x, y, bestC);
            }
        // Each pass reads only the previous result, so pixels written in a pass cannot affect
        // others in the same pass.
        img = next;
    }
    Rgb out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto L = [&](int xx, int yy) {
                return lum(img.At(std::clamp(xx, 0, w - 1), std::clamp(yy, 0, h - 1)));
            };
            // Sobel gradients of the smoothed luminance, with borders clamped.
            const double gx = L(x + 1, y - 1) + 2 * L(x + 1, y) + L(x + 1, y + 1) -
                              L(x - 1, y - 1) - 2 * L(x - 1, y) - L(x - 1, y + 1);
            const double gy = L(x - 1, y + 1) + 2 * L(x, y + 1) + L(x + 1, y + 1) -
                              L(x - 1, y - 1) - 2 * L(x, y - 1) - L(x + 1, y - 1);
            // Gradient magnitudes below 0.12 draw no line, and outlines reach full strength at
            // 0.45.
            const double edge = SmoothStep(0.12, 0.45, Sqrt(gx * gx + gy * gy));
            const double paper = 0.5 + 0.5 * Fbm(x / 3.0, y / 3.0, 3, 940);
            const double wash = Fbm(x / 90.0, y / 90.0, 4, 941);
            Colour c = img.At(x, y);
            // Watercolour is lighter and lets the paper through; pigment pools a little.
            c = {1 - (1 - c.r) * (0.78 + 0.12 * wash), 1 - (1 - c.g) * (0.78 + 0.12 * wash),
                 1 - (1 - c.b) * (0.78 + 0.12 * wash)};
            c = Scale(c, 0.96 + 0.05 * paper);
            // Outlines darken the colour by up to 72%. The next line tints them slightly toward a
            // warm dark colour.
            c = Scale(c, 1 - 0.72 * edge);
            c = Add(Scale(c, 0.97), Scale(Rgb8(40, 34, 30), 0.03 * edge));
            out.Set(x, y, c);
        }
    return ToPicture(out);
}

// ---- backdrops ------------------------------------------------------------------------------

Picture MakeBackdrop(bool slate) {
    const vm::StockPictureInfo& info =
        vm::StockInfo(slate ? vm::StockPicture::Image11 : vm::StockPicture::Image10);
    const int w = info.width, h = info.height;
    Rgb img(w, h);
    const Colour base = slate ? Rgb8(44, 50, 58) : Rgb8(42, 42, 42);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            // The centre is brightened: the factor is 1.18 at the middle and 0.82 at the corners,
            // where dx² + dy² = 0.5.
            const double centre = 1 + 0.18 * (1 - 4 * (dx * dx + dy * dy));
            double tex;
            if (slate) {
                // Layers of slate: long soft bands with a faint cleft texture.
                tex = 0.05 * Fbm(x / 900.0, y / 60.0 + 0.3 * Fbm(x / 400.0, y / 400.0, 2, 952), 4,
                                 951) +
                      0.015 * Noise(x / 6.0, y / 2.0, 953);
            } else {
                // Charcoal felt: soft clouds and a faint brushed grain.
                tex = 0.05 * Fbm(x / 500.0, y / 500.0, 4, 954) +
                      0.012 * Noise(x / 40.0, y / 1.5, 955);
            }
            // The texture is amplified 2.2 times on top of the centre brightening.
            img.Set(x, y, Scale(base, centre + tex * 2.2));
        }
    return ToPicture(img);
}

// ---- small window pictures
// ------------------------------------------------------------------------

Picture MakeHoverFrame() {
    // A 48-pixel square. Its centre is at 24, and the half-size of the straight part is 24 - 1.5 -
    // 8 = 14.5.
    const int n = 48;
    Rgb img(n, n, Rgb8(210, 226, 255));
    std::vector<uint8_t> alpha(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance to a rounded square of radius 8, inset by 1.5 pixels.
            const double qx = std::max(std::abs(x + 0.5 - 24) - (24 - 1.5 - 8), 0.0);
            // qx and qy measure how far the pixel lies beyond the straight part. Their length
            // minus 8 is the signed distance to the rounded square.
            const double qy = std::max(std::abs(y + 0.5 - 24) - (24 - 1.5 - 8), 0.0);
            const double d = Sqrt(qx * qx + qy * qy) - 8;  // < 0 inside
            // The ring is strongest along d = -0.6, just inside the outline, and fades over about
            // one pixel on each side.
            const double ring = SmoothStep(1.6, 0.6, std::abs(d + 0.6));
            // The inner fill has alpha from about 0.26 at the top to 0.16 at the bottom.
            const double fill = SmoothStep(0.5, -0.5, d) * (0.16 + 0.1 * (1 - (y + 0.5) / n));
            alpha[static_cast<size_t>(y) * n + x] = ToByte(std::max(ring * 0.85, fill));
            // Where the ring is weak, which includes the fill, the colour is white. The light blue
            // remains only on the ring.
            if (ring < 0.5) img.Set(x, y, Rgb8(255, 255, 255));
        }
    Picture p = ToPicture(img);
    p.alpha = std::move(alpha);
    return p;
}

Picture MakeMaxShortcut() {
    const int w = 28, h = 14;
    Rgb img(w, h);
    // A red rounded badge with the letters in a 5 x 7 pixel font.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The same rounded-box distance as the hover frame, here with corner radius 4 on a 28
            // x 14 badge.
            const double qx = std::max(std::abs(x + 0.5 - w / 2.0) - (w / 2.0 - 4), 0.0);
            const double qy = std::max(std::abs(y + 0.5 - h / 2.0) - (h / 2.0 - 4), 0.0);
            const double d = Sqrt(qx * qx + qy * qy) - 4;
            const double shade = 1.1 - 0.25 * (y + 0.5) / h;
            // Pixels outside the badge get white instead of transparency, because this picture has
            // no alpha.
            img.Set(x, y,
                    Mix(Rgb8(255, 255, 255), Scale(Rgb8(196, 36, 36), shade),
                        SmoothStep(0.5, -0.5, d)));
        }
    static const char* glyphs[3][7] = {
        {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"},
        {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"},
        {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"},
    };
    // Glyph g is placed at column 5 + 6g, so the three 5-pixel glyphs are one pixel apart and fill
    // columns 5 to 21, on rows 3 to 9.
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (glyphs[g][r][c] == 'X') img.Set(5 + g * 6 + c, 3 + r, Rgb8(255, 255, 255));
    return ToPicture(img);
}

Picture MakeBusyCover() {
    const int n = 256;
    Rgb img(n, n, Rgb8(22, 26, 32));
    std::vector<uint8_t> alpha(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // A dark veil with faint diagonal stripes (period 16, so the tile repeats).
            const double stripe = 0.5 + 0.5 * Cos(2 * kPi * (x + y) / 16.0);
            // Alpha stays between 0.55 and 0.61. The stripe period of 16 divides 256, so the
            // tile's edges line up.
            alpha[static_cast<size_t>(y) * n + x] = ToByte(0.55 + 0.06 * stripe);
        }
    Picture p = ToPicture(img);
    p.alpha = std::move(alpha);
    return p;
}

Picture MakeBusyIndicator() {
    const int f = vm::kBusyIndicatorFrames, n = vm::kBusyIndicatorSide;
    // All frames sit side by side in one strip f × n wide, and frame k starts at column k n.
    Rgb img(f * n, n, Rgb8(236, 242, 255));
    std::vector<uint8_t> alpha(static_cast<size_t>(f) * n * n, 0);
    // Twelve dots on a ring; in frame k the brightest dot is dot k and the others fade behind it.
    for (int k = 0; k < f; ++k)
        for (int i = 0; i < 12; ++i) {
            // Dot 0 is at the top, because of the -π/2 offset, and the ring radius is 22 pixels.
            const double a = 2 * kPi * i / 12 - kPi / 2;
            const double cx = k * n + n / 2.0 + Cos(a) * 22, cy = n / 2.0 + Sin(a) * 22;
            // age counts how many steps dot i lies behind frame k. Age 0 gives full brightness and
            // radius 4.8; age 6 gives about 0.36 and 4.0.
            const int age = Wrap(k - i, 12);
            const double bright = 0.18 + 0.82 * Pow(1 - age / 12.0, 2.2);
            const double r = 3.2 + 1.6 * (1 - age / 12.0);
            for (int y = FloorInt(cy - r - 2); y <= FloorInt(cy + r + 2); ++y)
                for (int x = FloorInt(cx - r - 2); x <= FloorInt(cx + r + 2); ++x) {
                    const double d =
                        Sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
                    const double cov = Clamp01(r + 0.5 - d) * bright;
                    // Rows are f × n wide because of the strip layout. Taking the maximum lets
                    // overlapping dot edges merge without brightening.
                    uint8_t& slot = alpha[static_cast<size_t>(y) * f * n + x];
                    slot = std::max(slot, ToByte(cov));
                }
        }
    Picture p = ToPicture(img);
    p.alpha = std::move(alpha);
    return p;
}

}  // namespace stockgen

/*
 * Plain integer arithmetic behind the main window's display: zoom steps, fitting, edge bounding,
 * full-screen placement, layout and pan coasting. Each function takes and returns plain values.
 * The one exception is ComputeMainLayout, which also writes the clamped divider offset back
 * through its reference. RepeatingZoomStep and FitZoom pass their results through ClampZoom.
 */
#include "engine/DisplayMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace vm {

int ClampZoom(int zoom) {
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

int RepeatingZoomStep(int zoom, int count, int direction) {
    // Steps grow with the tick count and with the zoom itself. At zoom 200 after 10 ticks, zooming
    // out gives 200 - 2 - 5 = 193 and zooming in gives 200 + 2 + 6 = 208.
    if (direction == 1) return ClampZoom(zoom - count / 5 - zoom / 35);
    if (direction == 3) return ClampZoom(zoom + count / 4 + zoom / 30);
    return zoom;
}

int RightClickZoomOut(int zoom) {
    // Steps are 100 above 100 and 10 down to 15, so 15 goes to 5; at 14 or below nothing changes.
    if (zoom > 100) return zoom - 100;
    if (zoom > 14) return zoom - 10;
    return zoom;
}

int RightClickZoomIn(int zoom) {
    // Up to 900, one step of 100 reaches at most 1000, which is kMaxZoom; above 900 nothing
    // changes.
    return zoom <= 900 ? zoom + 100 : zoom;
}

namespace {
constexpr int kZoomLadder[] = {5,   10,  15,  20,  25,  33,  50,  67,
                               100, 150, 200, 300, 400, 600, 800, 1000};
}  // namespace

int ZoomLadderUp(int zoom) {
    // Takes the first rung strictly greater, so 67 and 70 both go to 100; at 1000 or above no rung
    // is larger.
    for (const int rung : kZoomLadder)
        if (rung > zoom) return rung;
    return zoom;
}

int ZoomLadderDown(int zoom) {
    // Scans from the top rung down for the first one strictly smaller, so 100 goes to 67 and 5 or
    // less stays.
    for (auto it = std::rbegin(kZoomLadder); it != std::rend(kZoomLadder); ++it)
        if (*it < zoom) return *it;
    return zoom;
}

int FitZoom(int boxWidth, int boxHeight, int imageWidth, int imageHeight, bool capAt100) {
    // An empty picture would divide by zero, so it gets 100 %.
    if (imageWidth <= 0 || imageHeight <= 0) return 100;
    // Truncated percentages: a 400-wide box over a 1000-wide picture gives 40.
    const int a = boxWidth * 100 / imageWidth;
    const int b = boxHeight * 100 / imageHeight;
    int zoom = std::min(a, b);
    if (capAt100) zoom = std::min(zoom, 100);
    return ClampZoom(zoom);
}

int BoundEdge(int edge, int pictureExtent, int panelExtent) {
    // A smaller picture keeps its edge in 0..panel-picture, so the whole picture stays visible.
    if (pictureExtent < panelExtent) {
        if (edge < 0) return 0;
        if (edge > panelExtent - pictureExtent) return panelExtent - pictureExtent;
        return edge;
    }
    // A larger picture keeps its edge in panel-picture..0, so no gap shows; a 500 picture in a 300
    // panel stays within -200..0.
    if (edge < panelExtent - pictureExtent) return panelExtent - pictureExtent;
    if (edge > 0) return 0;
    return edge;
}

IntRect FullScreenPlacement(int ws, int hs, int w, int h) {
    IntRect r{0, 0, ws, hs};
    if (w <= 0 || h <= 0 || hs <= 0) return r;
    const double ratio = static_cast<double>(w) / h;
    // Aspect ratios within 0.2 of the screen's are stretched over the whole screen.
    if (std::abs(static_cast<double>(ws) / hs - ratio) < 0.2) return r;
    // Both sizes per 100 pixels are floored before scaling: a 4:3 picture gives 75 tall and 133
    // wide.
    const int per100Tall = static_cast<int>(std::floor(100.0 / ratio));
    const int per100Wide = static_cast<int>(std::floor(100.0 * ratio));
    auto byWidth = [&] {
        r.width = ws;
        r.height = per100Tall * ws / 100;
        r.left = 0;
        r.top = (hs - r.height) / 2;
    };
    auto byHeight = [&] {
        r.height = hs;
        r.width = per100Wide * hs / 100;
        r.top = 0;
        r.left = (ws - r.width) / 2;
    };
    // Landscape pictures fill the width first, while portrait and square ones fill the height; if
    // that overflows the screen, the other axis is used.
    if (w > h) {
        byWidth();
        if (r.height > hs) byHeight();
    } else {
        byHeight();
        if (r.width > ws) byWidth();
    }
    return r;
}

int ShadowDepth(int pictureHeight) {
    // Grows one pixel per 35 rows up to a height of 200 (which gives 5), then is fixed at 7.
    return pictureHeight <= 200 ? pictureHeight / 35 : 7;
}

MainLayout ComputeMainLayout(int w, int h, int menu, int toolBar, int status, int& dividerOffset) {
    // Keeps the divider within 10 px of either half's edge. The std::max keeps hi from falling
    // below lo on windows narrower than 20, which std::clamp requires.
    dividerOffset = std::clamp(dividerOffset, 10 - w / 2, std::max(10 - w / 2, w / 2 - 10));
    MainLayout l;
    l.divider = {w / 2 - dividerOffset - 4, toolBar, 8, h - toolBar - 10 - status};
    l.toolBar = {4, menu + 4, w - 9, toolBar};
    const int panelTop = toolBar + 8 + menu;
    const int panelHeight = h - toolBar - 21 - status - menu;
    // w % 2 gives the odd pixel of an odd width to the result panel.
    l.resultPanel = {w / 2 - dividerOffset + 3, panelTop, w / 2 + dividerOffset - 8 + w % 2,
                     panelHeight};
    l.sourcePanel = {4, panelTop, w / 2 - dividerOffset - 7, panelHeight};
    l.statusBar = {4, l.sourcePanel.top + l.sourcePanel.height + 5, w - 9, status};
    return l;
}

CoastStep NextCoastStep(int vx, int vy) {
    CoastStep s;
    // Stop is judged before damping: 10 becomes 8, 6, 5, 4, 3, 2, 1, and the tick that sees 1
    // stops.
    s.stop = std::abs(vx) <= 1 && std::abs(vy) <= 1;
    s.vx = vx * 85 / 100;
    s.vy = vy * 85 / 100;
    return s;
}

bool StartsCoasting(int vx, int vy, int limit) {
    // Both axes must exceed the limit, so a purely horizontal release does not coast.
    return std::abs(vx) > limit && std::abs(vy) > limit;
}

}  // namespace vm

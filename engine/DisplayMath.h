#pragma once
// The arithmetic of the main window's display: zoom steps, bounding, layout,
// coasting and the full-screen placement. Free of Qt so it can be tested alone.
namespace vm {

inline constexpr int kMinZoom = 5;
inline constexpr int kMaxZoom = 1000;

int ClampZoom(int zoom);

// One tick of the repeating zoom: direction 1 zooms out, 3 zooms in, anything else
// leaves the zoom; count is the number of steps so far. The result is clamped.
int RepeatingZoomStep(int zoom, int count, int direction);
// The right-button clicks on the zoom-out and zoom-in icons.
int RightClickZoomOut(int zoom);
int RightClickZoomIn(int zoom);
// The ladder a single click on a zoom icon, or a zoom shortcut, climbs: 5, 10, 15, 20, 25,
// 33, 50, 67, 100, 150, 200, 300, 400, 600, 800 and 1000 %. The next rung strictly above
// (below) the zoom; a zoom at or beyond the top (bottom) rung stays where it is.
int ZoomLadderUp(int zoom);
int ZoomLadderDown(int zoom);
// The zoom at which a picture fits its box, never above 100.
int FitZoom(int boxWidth, int boxHeight, int imageWidth, int imageHeight, bool capAt100);

// BoundImages along one axis: a picture smaller than its panel stays wholly inside,
// a larger one keeps covering the panel. Returns the corrected edge.
int BoundEdge(int edge, int pictureExtent, int panelExtent);

// A picture of size s at edge e, re-sized to s2 around its centre (halves truncated).
inline int KeepCentre(int edge, int oldExtent, int newExtent) {
    return edge - (newExtent - oldExtent) / 2;
}

struct IntRect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// Where the full-screen view shows a picture of w x h on a screen of sw x sh.
IntRect FullScreenPlacement(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight);

// Depth of the drop shadow under a picture of the given height.
int ShadowDepth(int pictureHeight);

// The main window's layout for a client area of width x height, menu bar height
// menu, tool bar height toolBar and status bar height status. dividerOffset is
// limited in place.
struct MainLayout {
    IntRect toolBar, divider, sourcePanel, resultPanel, statusBar;
};
MainLayout ComputeMainLayout(int width, int height, int menu, int toolBar, int status,
                             int& dividerOffset);

// One coasting step: the velocity after the move (85 % of it, truncated) and
// whether the timer stops after this tick.
struct CoastStep {
    int vx = 0, vy = 0;
    bool stop = false;
};
CoastStep NextCoastStep(int vx, int vy);
// Whether a pan released with this velocity coasts; the limit is 10 on the
// source picture and 7 on the result picture.
bool StartsCoasting(int vx, int vy, int limit);

}  // namespace vm

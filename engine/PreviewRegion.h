#pragma once
// The square of the source that the live preview shows: its zoom, side and
// origin, and how dragging and zooming move it. Free of Qt so it can be tested
// alone.
namespace vm {

class PreviewRegion {
  public:
    static constexpr int kPicture = 200;  // the preview picture is 200 x 200
    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 100;

    int Zoom() const { return zoom_; }
    // PreviewSide: 20000 div PreviewZoom (200 at 100 %, 800 at 25 %).
    int Side() const { return 20000 / zoom_; }
    int X() const { return x_; }
    int Y() const { return y_; }

    // The zoom slider TrackBar6 (25..100): PreviewZoom = 125 - position.
    static int ZoomForSlider(int position) { return 125 - position; }
    static int SliderForZoom(int zoom) { return 125 - zoom; }

    // First activation: x at the source's middle less 100 (0 for a source of at most
    // 200 pixels), y at the top.
    void FirstActivation(int sourceWidth);
    // After undo, redo, swap, open and paste: the middle of the source in both directions.
    void Centre(int sourceWidth, int sourceHeight);
    // A drag from (x0, y0) to (x1, y1) in picture pixels, then the clamping.
    void Drag(int dx, int dy, int sourceWidth, int sourceHeight);
    // The zoom slider moved: the region keeps its centre, then the clamping.
    void SetZoom(int zoom, int sourceWidth, int sourceHeight);
    // Zoom 100 % without moving the origin (the "preview zoom 100 %" resets).
    void ResetZoom() { zoom_ = kMaxZoom; }
    // Keeps the region on the source: not below 0, not beyond the far edge when the
    // source is at least a side long, and 0 when it is shorter than a side.
    void Clamp(int sourceWidth, int sourceHeight);
    void SetOrigin(int x, int y) {
        x_ = x;
        y_ = y;
    }

  private:
    int zoom_ = kMaxZoom;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace vm

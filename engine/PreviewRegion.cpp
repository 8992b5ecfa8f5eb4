/*
 * Moves the square of the source that the preview shows. Activation or centring sets the origin,
 * drags and zoom changes shift it, and each drag or zoom change ends in Clamp, which pulls the
 * square back onto the source. The side is 20000 / zoom, so a lower zoom shows a larger square.
 */
#include "engine/PreviewRegion.h"

#include <algorithm>

namespace vm {

void PreviewRegion::FirstActivation(int sourceWidth) {
    x_ = sourceWidth <= kPicture ? 0 : sourceWidth / 2 - 100;
    y_ = 0;
}

void PreviewRegion::Centre(int sourceWidth, int sourceHeight) {
    x_ = sourceWidth <= kPicture ? 0 : sourceWidth / 2 - 100;
    y_ = sourceHeight <= kPicture ? 0 : sourceHeight / 2 - 100;
}

void PreviewRegion::Drag(int dx, int dy, int sourceWidth, int sourceHeight) {
    // Picture pixels become source pixels, and the origin moves against the drag: at zoom 50, a dx
    // of 10 moves x_ back by 20.
    x_ -= dx * 100 / zoom_;
    y_ -= dy * 100 / zoom_;
    Clamp(sourceWidth, sourceHeight);
}

void PreviewRegion::SetZoom(int zoom, int sourceWidth, int sourceHeight) {
    const int oldSide = Side();
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    const int newSide = Side();
    // Moving by half the change in side keeps the centre: going from zoom 100 to 50 grows the side
    // from 200 to 400, so x_ moves back by 100.
    x_ += (oldSide - newSide) / 2;
    y_ += (oldSide - newSide) / 2;
    Clamp(sourceWidth, sourceHeight);
}

void PreviewRegion::Clamp(int sourceWidth, int sourceHeight) {
    if (x_ < 0) x_ = 0;
    if (y_ < 0) y_ = 0;
    const int side = Side();
    if (sourceWidth - side >= 0 && x_ > sourceWidth - side) x_ = sourceWidth - side;
    if (sourceHeight - side >= 0 && y_ > sourceHeight - side) y_ = sourceHeight - side;
    // A source shorter than a side overrides the far-edge step and pins the origin at 0.
    if (sourceWidth < side) x_ = 0;
    if (sourceHeight < side) y_ = 0;
}

}  // namespace vm

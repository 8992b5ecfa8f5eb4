#pragma once
// Emergence mosaics: the picture emerges from black out of filled shapes. A long
// run of steps counts down; each step seeds shapes where the picture drawn so far
// misses the source most. The first steps lay very large shapes untested; later
// ones lay ever smaller shapes and keep each only when it brings the picture
// closer to the source. RandomPolygons lays flat four-cornered polygons,
// ShadedTriangles triangles shaded between the colours of their corners.
#include <array>
#include <cstdint>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// What the callers of the two mosaics choose.
struct EmergenceOptions {
    // "MAX" in the value label of the iterations slot: three times the attempts per step.
    bool MaxAttempts = false;
};

// How a mosaic ended.
struct EmergenceOutcome {
    // 800 shapes in a row were rejected: the mosaic set StopRequested and ended as if
    // the user had stopped it; the caller brings the drawing-parameters window up
    // (not while the manual brush paints).
    bool GaveUp = false;
};

// The step count of a mosaic for slot 1 ("Number of iterations") and its base
// (4000 for the polygons, 5000 for the triangles).
inline constexpr int kPolygonBase = 4000;
inline constexpr int kTriangleBase = 5000;
// Rejections in a row that end a mosaic.
inline constexpr int kMaxRejections = 800;

// Slots (from the context, slot order): 0 level of abstraction (seed threshold; for
// triangles also the acceptance margin), 1 number of iterations (steps slot 1 x 128 +
// base), 2 level of contrast (0..100, applied to the source first), 3 minimum radius,
// 4 maximum radius (taken as slot 3 when below it; the caller moves its slider).
// The source is changed in place (local contrast and brightness), so callers pass a
// copy; the output takes the source's size and is filled black before the shapes.
// Reseeds the generator with 1969. Slots outside their sliders' ranges raise
// OverflowError before anything is drawn. A stop keeps the shapes laid so far and
// reports (110, 100), which returns the progress display to idle.
EmergenceOutcome RandomPolygons(Bitmap24& source, Bitmap24& output, EffectContext& context,
                                const EmergenceOptions& options);
EmergenceOutcome ShadedTriangles(Bitmap24& source, Bitmap24& output, EffectContext& context,
                                 const EmergenceOptions& options);

// One corner of a shaded triangle: pixel position and colour channels 0..255.
struct ShadeVertex {
    int32_t x = 0, y = 0;
    float r = 0, g = 0, b = 0;
};
using ShadedTriangle = std::array<ShadeVertex, 3>;

// Fills the triangle into target row by row, the colours interpolated in single
// precision along the edges and across each row. The bottom row and the column at
// the right boundary of each row stay unfilled; nothing is written outside target.
void ShadeTriangle(Bitmap24& target, const ShadedTriangle& triangle);

}  // namespace vm

#pragma once
// The drawing routines of every stock picture, grouped by family.
#include <functional>
#include <string>

#include "core/StockPictures.h"
#include "tools/stockgen/Gen.h"

namespace stockgen {

// Fractal noise that repeats over a w x h picture; cellPx is the size of the coarsest cell.
double TileFbm(double x, double y, int w, int h, double cellPx, int octaves, uint32_t seed,
               double gain = 0.5);
// Paper tooth for pencil: 0..1, where graphite catches (1) or skips (0).
Grey ToothGrain(int w, int h, uint32_t seed, double cellPx, double floor);
// Mean of a rectangle of a grey image.
double RectMean(const Grey& g, int x0, int y0, int w, int h);

// Pencil family.
Picture MakePencilGrain();
Picture MakePenInkAtlas();
Picture MakePencilShadingAtlas();
Picture MakePencilStroke();
Picture MakePencilStroke2();
Picture MakePencilBrush();

// Papers and paint textures.
Picture MakePaperTextures();
Picture MakeWatercolourTexture();
Picture MakeImpastoTexture();
Picture MakeOldPaper();

// Brushes.
Picture MakeBrushTips();
Picture MakePaintBrush3D();
Picture MakeManualBrush();

// Frames.
Picture MakeFrame(vm::StockPicture id);

// Window pictures and the start-up scene.
Picture MakeBackdrop(bool slate);
Picture MakeHoverFrame();
Picture MakeMaxShortcut();
Picture MakeBusyCover();
Picture MakeBusyIndicator();
Picture MakeStartupSource();
Picture MakeStartupResult(const Picture& source);

}  // namespace stockgen

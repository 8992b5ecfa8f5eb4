#pragma once
// The effect context of the selected style, the same for a drawing run and for
// the live preview: the slots, finishing options and brush of the drawing
// parameters, the program's pictures and tables, and the source's size and mean
// colour.
#include "core/EffectContext.h"
#include "engine/DrawingParameters.h"
#include "engine/WorkingImages.h"

namespace vm {

inline EffectContext MakeStyleContext(Random& rng, ProgressSink& progress,
                                      DrawingParameters& parameters, const WorkingImages& images,
                                      const StockPictures* stock, const PaintTextures* textures,
                                      const Bitmap24* textureTile) {
    return EffectContext{
        .Rng = rng,
        .Progress = progress,
        .Slots = parameters.Slots(),
        .Finishing = MakeFinishingOptions(parameters.Finishing(), textureTile),
        .Brush = &parameters.Brush,
        .Stock = stock,
        .Textures = textures,
        .SourceWidth = images.Source.Width(),
        .SourceHeight = images.Source.Height(),
        .SourceMeanColour = images.SourceMeanColour,
    };
}

}  // namespace vm

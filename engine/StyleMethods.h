#pragma once
// The style methods of the drawing run and of the live preview, one of each per
// StyleCode. A run method runs between the common preamble and Finalize: it
// prepares its working images from the source, calls its effect routine with
// run.MakeEffectContext() and leaves the finished picture in the result. A preview
// method draws the preview's region into its result the way the preview table
// says. The style registry (StyleTable.cpp) names both in the style's row.
#include <string_view>

#include "engine/DrawingRun.h"
#include "engine/Preview.h"

namespace vm {

// StyleCode 0, "Pencil sketch": turned by 40 degrees, drawn, turned back, softened.
void ProcessPencilSketch(DrawingRun& run);
void PreviewPencilSketch(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 1, "Pencil sketch 2 (b&w)": SobelSketch from the source into the result.
void ProcessSobelFilter(DrawingRun& run);
void PreviewSobelFilter(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 2, "Pencil sketch 3 (color)": ColourSobelSketch from the source into the result.
void ProcessColourSobel(DrawingRun& run);
void PreviewColourSobel(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 3, "Pen & Ink sketch 1": PenAndInkFilter on a copy of the source (the
// preview's region is prepared in place).
void ProcessPenandInkSketch(DrawingRun& run);
void PreviewPenandInkSketch(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
// StyleCode 4, "Painting 1 (watercolor)": PaintingFilter from a copy of the source
// into a blank picture, then finished into the result.
void ProcessPainting(DrawingRun& run);
void PreviewPainting(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 5, "Painting 2 (bilateral filter)": BilateralPainting with its dots.
void ProcessPainting2(DrawingRun& run);
// StyleCode 6, "Painting 3 (median + bilateral filter)".
void ProcessPainting3(DrawingRun& run);
// StyleCode 7, "Painting 4 (recursive median filter)".
void ProcessPainting4(DrawingRun& run);
void PreviewPainting2(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
void PreviewPainting3(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
void PreviewPainting4(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 14, "Frame, texture and text only": the source, finished.
void ProcessNoFilter(DrawingRun& run);
void PreviewNoFilter(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 18, "Cartoon 2": ColourInk on a copy of the source; the drawing-parameters
// window is asked back unless the batch window is visible. The preview sets Busy for
// its computation (the preview clears it afterwards) and finishes the result again.
void ProcessColourInk(DrawingRun& run);
void PreviewColourInk(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 17, "Cartoon 1": Cartoonify from a copy of the source into a blank
// picture, then finished into the result. The preview sets Busy for its
// computation (Cartoonify clears it) and finishes the result.
void ProcessCartoonify(DrawingRun& run);
void PreviewCartoonify(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 21, "Pen & Ink sketch 2": PenAndInk2Strokes and PenAndInk2Lines on a
// copy of the source (of the region in the preview), finished into the result.
void ProcessPenandInkSketch2(DrawingRun& run);
void PreviewPenandInkSketch2(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 26, "Linear halftoning": the source padded, turned, drawn in segments,
// turned back and cut; softened, sharpened twice and finished in place. The run keeps
// the zoom position it found.
void ProcessHalfToneLines(DrawingRun& run);
void PreviewHalfToneLines(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 8 "Painting 5 (watercolor)" and 9 "Painting 6 (oil painting)": the
// region-growing painter with the watercolour texture for 8, the impasto one for 9;
// their previews paint the region into the preview picture, then finish it.
void ProcessWatercolour(DrawingRun& run);
void ProcessOilPainting(DrawingRun& run);
void PreviewWatercolour(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
void PreviewOilPainting(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// The pencil styles drawn with stroke stamps and shading tiles.
// StyleCode 16, "Oil pastel sketch (color)": PencilStrokes on a copy of the source (the
// source picture stays as it is), then finished; slot 0 is first lowered to slot 1.
void ProcessPencilStrokes(DrawingRun& run);
void PreviewPencilStrokes(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
// StyleCode 23, "Pencil sketch 4": NewPencilSketch onto a white result, then finished.
void ProcessNewPencilSketch(DrawingRun& run);
void PreviewNewPencilSketch(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
// StyleCode 24, "Pencil sketch 5": PencilSketch5, which finishes the drawing itself.
void ProcessPencilSketch5(DrawingRun& run);
void PreviewPencilSketch5(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// --- Photo effects -------------------------------------------------------------
// StyleCode 12 "Vivify photo" and 19 "Vintage photo": the effect on a copy of the
// source into a blank picture, then finished into the result; the vintage preview
// counts as busy while it computes. StyleCode 13 "Merge source and result images":
// the source merged with the centre of the result (scaled to the source's size when
// it is larger), finished into the result; a result smaller than the source in
// either direction is an error. Its preview merges the source's region with the same
// rectangle of the result.
void ProcessVivify(DrawingRun& run);
void PreviewVivify(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
void ProcessAlphaBlend(DrawingRun& run);
void PreviewAlphaBlend(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
void ProcessSepia(DrawingRun& run);
void PreviewSepia(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// --- Paintings 9 and 10 --------------------------------------------------------
// StyleCode 27 "Painting 9": Painting9Filter from a copy of the source into another
// copy, finished back into the first, which becomes the result. StyleCode 28
// "Painting 10": Painting10Filter from a copy of the source into the result, finished
// in place. Their previews paint copies of the region and finish into the result.
void ProcessPainting9(DrawingRun& run);
void PreviewPainting9(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
void ProcessPainting10(DrawingRun& run);
void PreviewPainting10(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// --- Size-sweep mosaics and brushstroke paintings --------------------------------
// StyleCode 10 "Pixelation" and 11 "Colored dots": squares or circles swept from the
// largest size down, from a copy of the source into a black picture, then finished.
void ProcessColouredSquares(DrawingRun& run);
void ProcessColouredCircles(DrawingRun& run);
void PreviewColouredSquares(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
void PreviewColouredCircles(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
// StyleCode 15 "Painting 7 (brushstrokes)": slot 0 lowered to slot 1 when above it,
// RandomStrokes from a copy of the source into the result with the painting's ground and
// opening phase, "X 2" and slot 2's "MAX", then finished in place.
void ProcessRandomStrokes(DrawingRun& run);
void PreviewRandomStrokes(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
// StyleCode 20 "Painting 8 (expressive brushstrokes)": the result becomes a copy of the
// source, ExpressivePainting paints over it from a copy of the source, then finished.
void ProcessExpressivePainting(DrawingRun& run);
void PreviewExpressivePainting(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
// --- end of the size-sweep mosaics and brushstroke paintings -----------------------

// --- Emergence mosaics ------------------------------------------------------------
// StyleCode 22 "Emergence" and 25 "Emergence 2": the result becomes a copy of the source;
// polygons or shaded triangles grow from black in a copy of the source, finished into the
// result. Both first raise slot 4 to slot 3; "MAX" beside slot 1 triples the attempts.
void ProcessRandomPolygons(DrawingRun& run);
void PreviewRandomPolygons(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);
void ProcessShadedTriangles(DrawingRun& run);
void PreviewShadedTriangles(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

}  // namespace vm

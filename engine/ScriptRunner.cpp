#include "engine/ScriptRunner.h"

#include <array>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/Resample.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/Conversion.h"
#include "engine/Document.h"
#include "engine/DrawingRun.h"
#include "engine/HistoryCommands.h"
#include "engine/StyleCatalogue.h"

namespace vm {

namespace {

// The number in column `column` of a step row; a ScriptFileError naming the row otherwise.
int32_t StepNumber(const ScriptGrid& grid, int column, int row) {
    try {
        return ParseDecimalInteger(grid.Cell(column, row));
    } catch (const ConversionError& e) {
        throw ScriptFileError("row " + std::to_string(row) + ", column " + std::to_string(column) +
                              ": " + e.what());
    }
}

// Operations leave the zoom at 100 % and the pictures centred.
void AtFullSize(ScriptRunContext& context) {
    context.Window.SetZoomPosition(100);
    context.Window.CenterImages();
    context.Host.PicturesChanged();
}

// A picture the raster model can hold.
void RequireResizeFits(int64_t w, int64_t h) {
    if (w >= kMaxRowPixels || h >= kMaxRowPixels || w * h > kMaxDecodePixels)
        throw ImageLimitError("Cannot resize to " + std::to_string(w) + " x " + std::to_string(h) +
                              ": pictures are at most " + std::to_string(kMaxRowPixels - 1) +
                              " pixels wide and high and " + std::to_string(kMaxDecodePixels) +
                              " pixels in all");
}

Bitmap24 Resampled(const Bitmap24& image, int64_t w, int64_t h) {
    RequireResizeFits(w, h);
    Bitmap24 out(static_cast<int>(w), static_cast<int>(h));
    StretchBilinear(image, out);
    return out;
}

void RotateBoth(ScriptRunContext& context, int angle) {
    if (context.State.Busy || !context.Host.RotateAllowed()) return;
    RotateQuarterInPlace(context.Images.Source, angle);
    RotateQuarterInPlace(context.Images.Result, angle);
    context.Images.RefreshSizes();
    AtFullSize(context);
}

// Automatic contrast as a script step: milder than the main window's command.
void ScriptAutoContrast(ScriptRunContext& context) {
    context.State.Busy = true;
    try {
        EqualiseChannels(context.Images.Source, 0.23f);
        LocalContrast5(context.Images.Source, context.Images.Source, 25);
    } catch (...) {
        context.State.Busy = false;
        throw;
    }
    context.Host.PicturesChanged();
    context.State.Busy = false;
    context.Images.SaveToHistory(kSourceSide);
}

void InvertBoth(ScriptRunContext& context) {
    InvertImage(context.Images.Source);
    InvertImage(context.Images.Result);
    context.Host.PicturesChanged();
    context.Images.SaveToHistory(kSourceSide);
    context.Images.SaveToHistory(kResultSide, context.Parameters.StyleBoxText());
}

// Slot order of a replayed style step: slot 4 before slot 3, so that the rule "slot 3
// never above slot 4" of the ordered styles never clamps a saved pair.
constexpr std::array<int, kSlotCount> kReplayOrder = {0, 1, 2, 4, 3};

// A style step (code below 100). Returns false when a stop was requested.
bool RunStyleStep(const ScriptGrid& grid, int row, int code, ScriptRunContext& context) {
    // Every number is read before any slider moves, so a bad one leaves them all as they were.
    std::array<std::optional<int32_t>, kSlotCount> values;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (!grid.Cell(slot + 1, row).empty()) values[slot] = StepNumber(grid, slot + 1, row);

    DrawingParameters& parameters = context.Parameters;
    if (code >= 0 && code < kStyleCount) parameters.SelectRow(RowForStyleCode(code));
    const int style = parameters.StyleCode();
    if (style >= 0 && style < kStyleCount) {
        for (int slot : kReplayOrder)
            if (values[slot]) parameters.SetSlot(slot, ClampToSlot(style, slot, *values[slot]));
    }
    context.Host.StyleChanged();
    context.Host.ProcessEvents();
    context.Host.DrawAndWait();
    return !context.Host.StopWanted(context.State);
}

// An image operation (code 100 or more); unknown codes are skipped.
void RunOperation(const ScriptGrid& grid, int row, int code, ScriptRunner& runner,
                  const Bitmap24& startSource, ScriptRunContext& context) {
    switch (code) {
        case kScriptResizeLeft:
            ScriptRunner::Resizeleftimage(StepNumber(grid, 1, row), StepNumber(grid, 2, row),
                                          context);
            break;
        case kScriptAutoContrast:
            ScriptAutoContrast(context);
            break;
        case kScriptRotateLeft:
            RotateBoth(context, -90);
            break;
        case kScriptRotateRight:
            RotateBoth(context, 90);
            break;
        case kScriptStoreLeft:
            ScriptRunner::Storeimage(runner.StoredBitmap, context.Images.Source);
            break;
        case kScriptStoreRight:
            ScriptRunner::Storeimage(runner.StoredBitmap, context.Images.Result);
            break;
        case kScriptRetrieveLeft:
            ScriptRunner::Retrieveimage(runner.StoredBitmap, "left", context);
            break;
        case kScriptRetrieveRight:
            ScriptRunner::Retrieveimage(runner.StoredBitmap, "right", context);
            break;
        case kScriptResizeRight:
            ScriptRunner::Resizerightimage(StepNumber(grid, 1, row), StepNumber(grid, 2, row),
                                           context);
            break;
        case kScriptSwap:
            ScriptRunner::Swapimages(context);
            break;
        case kScriptRestoreSource:
            ScriptRunner::RestoreSourceBitmap(startSource, context);
            break;
        case kScriptInvert:
            InvertBoth(context);
            break;
        default:
            break;  // not a command: the row is skipped
    }
}

}  // namespace

void ScriptRunner::Storeimage(std::optional<Bitmap24>& stored, const Bitmap24& image) {
    stored = image;
}

void ScriptRunner::Retrieveimage(const std::optional<Bitmap24>& stored, const std::string& side,
                                 ScriptRunContext& context) {
    if (!stored) return;
    std::string lower = side;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    WorkingImages& images = context.Images;
    if (lower == "left") {
        images.Source = *stored;
        images.RefreshSizes();
        images.RecomputeSourceMeanColour();
        AtFullSize(context);
        images.SaveToHistory(kSourceSide);
    } else if (lower == "right") {
        images.Result = *stored;
        images.RefreshSizes();
        AtFullSize(context);
        images.SaveToHistory(kResultSide, context.Parameters.StyleBoxText());
    }
}

void ScriptRunner::Swapimages(ScriptRunContext& context) {
    if (!SwapCommand(context.Images, context.State, context.Window)) return;
    context.Images.RecomputeSourceMeanColour();
    context.Host.PicturesChanged();
    context.Host.PreviewReset();
}

void ScriptRunner::RestoreSourceBitmap(const Bitmap24& image, ScriptRunContext& context) {
    WorkingImages& images = context.Images;
    images.Source = image;
    images.RefreshSizes();
    images.RecomputeSourceMeanColour();
    context.Window.ShowStatusLine(SourceStatusLine(images));
    AtFullSize(context);
    images.SaveToHistory(kSourceSide);
}

void ScriptRunner::Resizeleftimage(int64_t w, int64_t h, ScriptRunContext& context) {
    if (w <= 1 || h <= 1) return;
    WorkingImages& images = context.Images;
    images.Source = Resampled(images.Source, w, h);
    images.RefreshSizes();
    images.RecomputeSourceMeanColour();
    context.Window.ShowStatusLine(SourceStatusLine(images));
    AtFullSize(context);
    context.Host.PreviewReset();
    images.SaveToHistory(kSourceSide);
}

void ScriptRunner::Resizerightimage(int64_t w, int64_t h, ScriptRunContext& context) {
    if (w < 2 || h < 2) return;
    WorkingImages& images = context.Images;
    images.Result = Resampled(images.Result, w, h);
    images.RefreshSizes();
    AtFullSize(context);
    images.SaveToHistory(kResultSide, context.Parameters.StyleBoxText());
}

ScriptRunResult ScriptRunner::Run(const ScriptGrid& grid, ScriptRunContext context) {
    ScriptRunResult result;
    RunState& state = context.State;
    FinishingSettings& finishing = context.Parameters.Finishing();

    // 1. Whatever runs (a preview) is asked to stop; the moment of quiet that follows
    // clears the request again, as the idle handler does between user actions.
    state.StopRequested = true;
    context.Host.ProcessEvents();
    state.StopRequested = false;
    context.Host.BeginScriptRun();

    // 2, 3. The start source; frame, text and texture off while the steps run.
    const Bitmap24 startSource = context.Images.Source;
    const bool hadFrame = finishing.AddFrame;
    const bool hadText = finishing.AddText;
    const bool hadTexture = finishing.Texture;
    finishing.AddFrame = finishing.AddText = finishing.Texture = false;
    const auto tickAgain = [&] {
        finishing.AddFrame = hadFrame;
        finishing.AddText = hadText;
        finishing.Texture = hadTexture;
    };

    int total = 0;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (!grid.Cell(kScriptCodeColumn, row).empty()) ++total;

    try {
        // 5. The steps; the header row never is one.
        for (int row = 1; row < grid.RowCount(); ++row) {
            const std::optional<int32_t> code = grid.StepCode(row);
            if (!code) continue;
            context.Host.StepStarted(row, result.StepsRun, total);
            if (*code < 100) {
                if (!RunStyleStep(grid, row, *code, context)) {
                    result.Outcome = ScriptOutcome::Stopped;
                    break;
                }
            } else {
                RunOperation(grid, row, *code, *this, startSource, context);
            }
            ++result.StepsRun;
            // Escape is noticed between any two steps.
            context.Host.ProcessEvents();
            if (context.Host.StopWanted(state)) {
                result.Outcome = ScriptOutcome::Stopped;
                break;
            }
        }
        if (result.Outcome == ScriptOutcome::Finished) {
            // 6, 7. The finishing pass draws the final picture once more with "no effect",
            // which adds what was ticked.
            tickAgain();
            if (hadFrame || hadText || hadTexture) {
                Swapimages(context);
                context.Parameters.SelectRow(kNoEffectRow);
                context.Host.StyleChanged();
                context.Host.ProcessEvents();
                context.Host.DrawAndWait();
            }
            // 8. The source panel shows the start source again.
            RestoreSourceBitmap(startSource, context);
        }
    } catch (const Error& e) {
        result.Outcome = ScriptOutcome::Failed;
        result.Message = e.what();
    }
    // 9. (After an early end the options are ticked again too.)
    tickAgain();
    context.Host.EndScriptRun();
    return result;
}

void HeadlessScriptHost::DrawAndWait() {
    RunState& state = document_.State;
    // Nothing else runs headless: the run starts at once, as the silent mode's does.
    document_.ChooseTextureTile(document_.Parameters.Finishing().EffectiveTextureIndex());
    state.StopRequested = false;
    state.PreviewBusyCode = 0;
    DrawingRun run(document_.MakeDrawingSession(host_, window_));
    run.Timer1Timer();
}

ScriptRunResult RunScriptHeadless(const ScriptGrid& grid, Document& document,
                                  std::optional<Bitmap24>* stored) {
    HeadlessHost host;
    HeadlessWindowSide window;
    HeadlessScriptHost scriptHost(document, host, window);
    ScriptRunner runner;
    if (stored) runner.StoredBitmap = std::move(*stored);
    ScriptRunResult result = runner.Run(
        grid, {document.Images, document.Parameters, document.State, window, scriptHost});
    if (stored) *stored = std::move(runner.StoredBitmap);
    return result;
}

}  // namespace vm

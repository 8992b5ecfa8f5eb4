#pragma once
// The script runner: replays the steps of a script grid from top to bottom on the
// main window's two pictures. A style step selects the style, sets its sliders and
// starts an ordinary drawing run, then waits for it; an image operation works on the
// source or result picture at once. Frame, text and texture are left out while the
// steps run and applied once to the final picture. The window program and the
// headless callers (batch command, tests) differ only in their ScriptRunHost.
#include <optional>
#include <string>

#include "core/Bitmap24.h"
#include "core/Host.h"
#include "core/RunState.h"
#include "engine/DrawingParameters.h"
#include "engine/Script.h"
#include "engine/WindowSide.h"
#include "engine/WorkingImages.h"

namespace vm {

struct Document;

// What the runner asks of the program around it.
class ScriptRunHost {
  public:
    virtual ~ScriptRunHost() = default;

    // Steps 1 to 4 and 9 on the window side: the layer over the screen, the windows made
    // transparent and opaque again, the working indicator, the save-during-run command.
    virtual void BeginScriptRun() {}
    virtual void EndScriptRun() {}
    // Lets pending window events run (the Escape key, repaints).
    virtual void ProcessEvents() {}
    // A step starts: its row becomes the grid's current row; `done` of `total` steps are
    // behind (for a progress display).
    virtual void StepStarted(int /*row*/, int /*done*/, int /*total*/) {}
    // The selected style or its sliders changed (the parameters window shows them).
    virtual void StyleChanged() {}
    // Presses "Draw!" with the style as selected and waits until that run has ended or a
    // stop was requested (RunState::StopRequested). An error of the run propagates.
    virtual void DrawAndWait() = 0;
    // After an operation changed the pictures (their display at 100 %, centred).
    virtual void PicturesChanged() {}
    // After a swap: the live preview back to its origin and 100 %.
    virtual void PreviewReset() {}
    // Whether the user asked to stop the script. Without windows that is the stop request
    // itself; the window program counts the stop questions answered with OK, since selecting
    // a style or showing a preview also sets the request.
    virtual bool StopWanted(const RunState& state) const { return state.StopRequested; }
    // Whether the main window's rotate commands are available (not while text is typed).
    virtual bool RotateAllowed() const { return true; }
};

// The objects a run reads and changes; they belong to the caller.
struct ScriptRunContext {
    WorkingImages& Images;
    DrawingParameters& Parameters;
    RunState& State;
    WindowSide& Window;
    ScriptRunHost& Host;
};

enum class ScriptOutcome {
    Finished,  // every step ran (and the finishing pass)
    Stopped,   // a stop was requested: the remaining steps were skipped
    Failed,    // a step's number was no integer, or an operation failed: see Message
};

struct ScriptRunResult {
    ScriptOutcome Outcome = ScriptOutcome::Finished;
    std::string Message;  // for Failed: the row and what was wrong
    int StepsRun = 0;
};

class ScriptRunner {
  public:
    // The picture kept by "Store left/right image"; none at first. It lives as long as the
    // script window, across runs.
    std::optional<Bitmap24> StoredBitmap;

    // Runs the grid's steps. Errors of a step end the run as a stop does (the options
    // ticked again, the windows restored) and come back as Failed.
    ScriptRunResult Run(const ScriptGrid& grid, ScriptRunContext context);

    // The image operations the steps use (also for the script window's own commands).
    static void Storeimage(std::optional<Bitmap24>& stored, const Bitmap24& image);
    // Nothing when nothing is stored; side "left" or "right" in any case; others nothing.
    static void Retrieveimage(const std::optional<Bitmap24>& stored, const std::string& side,
                              ScriptRunContext& context);
    static void Swapimages(ScriptRunContext& context);
    static void RestoreSourceBitmap(const Bitmap24& image, ScriptRunContext& context);
    // Nothing when w or h is 1 or less (below 2).
    static void Resizeleftimage(int64_t w, int64_t h, ScriptRunContext& context);
    static void Resizerightimage(int64_t w, int64_t h, ScriptRunContext& context);
};

// The host of the batch command and the tests: "Draw!" is the drawing run itself, run
// at once on the document, as the silent mode runs it.
class HeadlessScriptHost final : public ScriptRunHost {
  public:
    HeadlessScriptHost(Document& document, Host& host, WindowSide& window)
        : document_(document), host_(host), window_(window) {}
    void DrawAndWait() override;

  private:
    Document& document_;
    Host& host_;
    WindowSide& window_;
};

// Runs a script headless on a document: its own pictures and parameters, a host and a
// window side that do nothing.
ScriptRunResult RunScriptHeadless(const ScriptGrid& grid, Document& document,
                                  std::optional<Bitmap24>* stored = nullptr);

}  // namespace vm

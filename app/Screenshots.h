#pragma once
// A developer aid: when VELLUMAIRE_SCREENSHOTS names a folder, the program shows
// the drawing-parameters window with its preview, draws the selected style, saves
// a picture of each window there (parameters.png, main.png) and ends.
// VELLUMAIRE_SCREENSHOTS_ROW chooses the style list's row first.
namespace vm {

class MainWindow;
class ParametersWindow;

void ScheduleScreenshotsFromEnvironment(MainWindow& main, ParametersWindow& parameters);

}  // namespace vm

#pragma once
// A developer aid: when VELLUMAIRE_SCREENSHOTS names a folder, the program shows
// the drawing-parameters window with its preview, draws the selected style, saves
// a picture of each window there (parameters.png, main.png) and ends.
// VELLUMAIRE_SCREENSHOTS_ROW chooses the style list's row first and
// VELLUMAIRE_SCREENSHOTS_LANGUAGE the language (its LanguageName: "Arab", "Greek").
// The settings file is neither read nor written then.
namespace vm {

class MainWindow;
class ParametersWindow;

// Whether VELLUMAIRE_SCREENSHOTS names a folder.
bool ScreenshotsRequested();

void ScheduleScreenshotsFromEnvironment(MainWindow& main, ParametersWindow& parameters);

}  // namespace vm

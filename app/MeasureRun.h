#pragma once
// A developer aid for measuring what the windows add to a drawing run, used by
// bench/window_vs_headless.sh and bench/open_picture.sh; nothing changes unless one
// of these environment variables is set:
//
// VELLUMAIRE_MEASURE_RUN="STYLE [S1 S2 S3 S4 S5 SOFTEN FRAME TEXTURE TEXTURE_NUMBER]"
//   takes the arguments of the silent mode after OUTPUT (separated by spaces, "-" for
//   an empty one). Once the start-up has finished, they are applied to the drawing
//   parameters as the silent mode applies them, "Draw!" is pressed, and when the run
//   is over the program writes one line to standard error and ends:
//     measure-run: style N values S1 S2 S3 S4 S5 cpu_before_run S cpu_run S wall_run S
//   cpu_before_run is the process's CPU time (user + system) when "Draw!" was pressed
//   (start-up, loading the picture named on the command line); cpu_run and wall_run
//   go from then until the run has ended and the windows have settled (the run
//   timer's 400 ms wait is in wall_run, not in cpu_run).
//
// VELLUMAIRE_MEASURE_OPEN=PICTURE: once the start-up has finished, the picture is
//   opened as a file named on the command line is, both panels and the status line
//   are painted, and the program writes
//     measure-open: cpu S wall S
//   to standard error and ends.
//
// The settings file is neither read nor written while either is set.
namespace vm {

class MainWindow;
class ParametersWindow;

// Whether VELLUMAIRE_MEASURE_RUN or VELLUMAIRE_MEASURE_OPEN is set.
bool MeasurementRequested();

void ScheduleMeasurementFromEnvironment(MainWindow& main, ParametersWindow& parameters);

}  // namespace vm

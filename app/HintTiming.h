#pragma once
// How long the pointer rests on a control before its hint shows. The application's
// style answers the toolkit's question, so every window follows one setting.
#include <QString>

class QStyle;

namespace vm {

// The pause of the program's hints in milliseconds while no window changes it.
inline constexpr int kHintPause = 500;
// The pause once the frame window has closed (it shows hints at once while open).
inline constexpr int kHintPauseAfterFrames = 200;

// A style of the named kind (for example "Fusion") whose hint pause can be set.
QStyle* MakeHintTimedStyle(const QString& base);
// Sets the pause; the application's style becomes a hint-timed one if it is not yet.
void SetHintPause(int ms);
// The pause the application's style answers now.
int HintPause();

}  // namespace vm

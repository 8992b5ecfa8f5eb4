#pragma once
// The resize window's boxes and scroll bars as a model: the width and height in
// pixels and in percent of the source, the two scroll bars (1 .. 3 x the source),
// "Keep image ratio" and "Desktop size". The window shows these fields and calls the
// handlers as the user types, scrolls and ticks; OkSize gives the size to resample to.
#include <string>

#include "engine/WorkingImages.h"

namespace vm {

class ResizeForm {
  public:
    // Activation: the source size in the boxes and scroll bars, "100" in the percent
    // boxes, "Keep image ratio" ticked, "Desktop size" unticked.
    void Activate(int sourceWidth, int sourceHeight);

    // A key released in the width box (the height box, a percent box).
    void WidthTyped();
    void HeightTyped();
    void WidthPercentTyped();
    void HeightPercentTyped();
    // A scroll bar moved by the user to `position`.
    void WidthBarMoved(int position);
    void HeightBarMoved(int position);
    // "Keep image ratio" ticked (the height follows the width) or unticked.
    void SetKeepRatio(bool on);
    // "Desktop size" ticked: the desktop's size, the ratio box unticked.
    void SetDesktopSize(bool on, int desktopWidth, int desktopHeight);

    // OK: the size in the boxes, or the source size when either box is not all digits
    // (the boxes then show it too).
    PictureSize OkSize();

    int SourceWidth() const { return sw_; }
    int SourceHeight() const { return sh_; }
    int BarMaximumWidth() const { return 3 * sw_; }
    int BarMaximumHeight() const { return 3 * sh_; }

    // What the controls show.
    std::string WidthText, HeightText, WidthPercentText, HeightPercentText;
    int WidthBar = 1, HeightBar = 1;
    bool KeepRatio = true;
    bool DesktopSize = false;

  private:
    struct Axis;
    Axis WidthAxis();
    Axis HeightAxis();
    void Typed(Axis axis);
    void PercentTyped(Axis axis);
    void BarMoved(Axis axis, int position);
    // With "Keep image ratio" ticked: the other side follows the one that changed.
    void Synchronize(bool afterWidthChange);

    int sw_ = 1, sh_ = 1;
};

// Whether a box's text is all decimal digits (an empty text is).
bool AllDigits(const std::string& text);

}  // namespace vm

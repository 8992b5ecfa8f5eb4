#pragma once
// The window program's host: effects that let pending events run get the real
// Qt event loop, so input (Escape, the menu) reaches the program during a run
// on the single user-interface thread, and progress goes to the status bar.
#include "core/Host.h"

namespace vm {

class MainWindow;
class ParametersWindow;

class QtHost final : public Host {
  public:
    void Attach(MainWindow* main, ParametersWindow* parameters) {
        main_ = main;
        parameters_ = parameters;
    }

    void ProcessEvents() override;
    bool PreviewVisible() const override;
    void ShowInPreview(const Bitmap24& image) override;
    void PreviewProgressLine(int x) override;
    void RepaintResult() override;
    void DrawIntoResult(const Bitmap24& image) override;
    void RecentreImages() override;
    void ShowProgress(const ProgressEvent& event) override;

  private:
    MainWindow* main_ = nullptr;
    ParametersWindow* parameters_ = nullptr;
};

}  // namespace vm

#pragma once
// The splash window shown while the windows are created: 404 x 123, no border,
// on top, a progress label counting in tens and a version label that fades in.
#include <QWidget>

class QLabel;

namespace vm {

class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    SplashWindow();

    void SetProgress(const QString& text, bool repaintNow = true);
    // The version label's fade-in: its grey level and left edge step with i.
    void AnimateVersionLabel();
    // The fade-out before the splash goes away.
    void FadeOut();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* progress_ = nullptr;
    QLabel* version_ = nullptr;
};

}  // namespace vm

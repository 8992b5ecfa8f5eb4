#pragma once
// The full-screen view TForm7: one picture on the whole primary screen, closed
// by any click or key.
#include <QDialog>
#include <QImage>

#include "core/Bitmap24.h"
#include "engine/DisplayMath.h"

namespace vm {

class FullScreenView : public QDialog {
    Q_OBJECT
  public:
    // An empty picture shows only the background (the start-up sizing).
    explicit FullScreenView(const Bitmap24& picture, QWidget* parent = nullptr);
    FullScreenView(QWidget* parent = nullptr);

    // Sizes the window to the primary screen and prepares the picture for it.
    void Prepare(const Bitmap24& picture);
    const IntRect& Placement() const { return placement_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QImage shown_;
    IntRect placement_;
};

}  // namespace vm

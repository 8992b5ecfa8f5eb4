#pragma once
// A picture panel of the main window (ScrollBox1, ScrollBox2): no scroll bars,
// a painted backdrop, and the picture control (Image1, Image2) that the window
// moves by its left and top edges; whatever lies outside the panel is clipped.
// The main window hooks the mouse handling of both.
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "app/Themes.h"
#include "app/WidgetHooks.h"
#include "core/Bitmap24.h"

namespace vm {

class PictureView : public Hooked<QWidget> {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent);

    // The picture shown; the view reads it again on Refresh.
    void SetImage(const Bitmap24* image);
    const Bitmap24* Image() const { return image_; }
    // The picture's pixels changed.
    void Refresh();
    // Natural-size display: the control takes the picture's own size.
    void SetNaturalSize(bool natural);
    bool NaturalSize() const { return natural_; }
    int PictureWidth() const { return image_ ? image_->Width() : 0; }
    int PictureHeight() const { return image_ ? image_->Height() : 0; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Keeps the part of the picture that is on screen, as it stands now.
    void TakeShownPart();

    const Bitmap24* image_ = nullptr;
    // At the picture's own size: a 32-bit copy of the part that was visible at the last
    // Refresh, at shownAt_; what a paint needs outside it comes from the picture itself.
    QImage shown_;
    QPoint shownAt_;
    // At another size: the stretched picture, made when first painted after a Refresh.
    QImage scaled_;
    bool natural_ = true;
};

class PicturePanel : public Hooked<QWidget> {
    Q_OBJECT
  public:
    PicturePanel(bool resultPanel, QWidget* parent);

    PictureView* Picture() { return picture_; }
    void SetTheme(Theme theme);
    // While it answers true (the repeating zoom runs) no shadow is drawn.
    std::function<bool()> ShadowSuppressed;
    // A guide line drawn over the backdrop while the divider is dragged (-1: none).
    void SetGuideLines(int x, int second = -1);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool result_;
    Theme theme_ = Theme::Charcoal;
    PictureView* picture_;
    Bitmap24 base_;  // the composed backdrop for the current size and theme
    int guide_ = -1, guide2_ = -1;
};

}  // namespace vm

/*
 * Shows a picture held elsewhere (the view keeps only a pointer) inside a panel that paints a
 * themed backdrop. At the picture's own size, the view keeps a 32-bit copy of the part visible at
 * the last Refresh and wraps the picture directly for anything else. At other sizes it paints a
 * stretched copy. Both caches are rebuilt only by Refresh or SetImage, so any change to the pixels
 * needs a Refresh. The panel caches its backdrop per size and theme and adds a drop shadow around
 * the view unless the view is hidden, covers it or is suppressed.
 */
#include "app/PicturePanel.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/ImageConvert.h"
#include "engine/Backdrop.h"

namespace vm {

PictureView::PictureView(QWidget* parent) : Hooked<QWidget>(parent) {
    // The paint covers every pixel it is asked for, white when there is no picture, so Qt can skip
    // erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureView::SetImage(const Bitmap24* image) {
    image_ = image;
    Refresh();
}

void PictureView::Refresh() {
    scaled_ = QImage();
    if (natural_ && image_) resize(image_->Width(), image_->Height());
    TakeShownPart();
    update();
}

void PictureView::TakeShownPart() {
    shown_ = QImage();
    // A view whose size differs from the picture keeps no copy; the scaled path paints it instead.
    if (!image_ || image_->Empty() || size() != QSize(image_->Width(), image_->Height())) return;
    // Only what the panel lets through is converted; a large picture is mostly clipped.
    const QRect visible = visibleRegion().boundingRect();
    shown_ = WrapRectAsQImage(*image_, visible).convertToFormat(QImage::Format_RGB32);
    shownAt_ = visible.topLeft();
}

void PictureView::SetNaturalSize(bool natural) {
    natural_ = natural;
    if (natural_ && image_) resize(image_->Width(), image_->Height());
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!image_ || image_->Empty()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    const QSize pictureSize(image_->Width(), image_->Height());
    if (natural_ || pictureSize == size()) {
        // The part kept at the last Refresh, then whatever the paint needs beyond it.
        const QRect kept(shownAt_, shown_.size());
        QRegion rest(event->rect());
        if (!shown_.isNull()) {
            const QRect inside = event->rect() & kept;
            if (!inside.isEmpty())
                painter.drawImage(inside.topLeft(), shown_, inside.translated(-shownAt_));
            rest -= kept;
        }
        for (const QRect& part : rest) {
            const QImage rows = WrapRectAsQImage(*image_, part);
            if (!rows.isNull()) painter.drawImage(part.topLeft(), rows);
        }
        return;
    }
    // Reductions are smoothed; enlargements keep the pixels square, as a zoom should.
    if (scaled_.size() != size()) scaled_ = ScaledForDisplay(*image_, size());
    painter.drawImage(event->rect(), scaled_, event->rect());
}

PicturePanel::PicturePanel(bool resultPanel, QWidget* parent)
    : Hooked<QWidget>(parent), result_(resultPanel), picture_(new PictureView(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    picture_->setObjectName(resultPanel ? QStringLiteral("Image2") : QStringLiteral("Image1"));
}

void PicturePanel::SetTheme(Theme theme) {
    theme_ = theme;
    // Clearing the backdrop makes the next paint compose it again for the new theme.
    base_ = Bitmap24();
    update();
}

void PicturePanel::SetGuideLines(int x, int second) {
    guide_ = x;
    guide2_ = second;
    update();
}

void PicturePanel::resizeEvent(QResizeEvent*) {
    base_ = Bitmap24();
}

void PicturePanel::paintEvent(QPaintEvent*) {
    if (base_.Width() != width() || base_.Height() != height())
        base_ = ComposeBackdrop(BackdropPicture(theme_), width(), height());
    QPainter painter(this);
    const QRect p = picture_->geometry();
    // A picture that reaches the panel's right and bottom edges hides the whole backdrop beneath
    // it, so no shadow is drawn.
    const bool covered = p.x() + p.width() >= width() && p.y() + p.height() >= height();
    const bool suppressed = ShadowSuppressed && ShadowSuppressed();
    if (picture_->isHidden() || covered || suppressed || base_.Empty()) {
        painter.drawImage(0, 0, WrapAsQImage(base_));
    } else {
        // The shadow goes onto a copy, so base_ stays a plain backdrop for later paints.
        Bitmap24 withShadow = base_;
        AddDropShadow(withShadow, IntRect{p.x(), p.y(), p.width(), p.height()}, result_);
        painter.drawImage(0, 0, WrapAsQImage(withShadow));
    }
    if (guide_ >= 0 || guide2_ >= 0) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        for (int x : {guide_, guide2_})
            if (x >= 0) painter.drawLine(x, 0, x, height());
    }
}

}  // namespace vm

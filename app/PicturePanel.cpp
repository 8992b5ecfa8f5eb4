#include "app/PicturePanel.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/ImageConvert.h"
#include "engine/Backdrop.h"

namespace vm {

PictureView::PictureView(QWidget* parent) : Hooked<QWidget>(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureView::SetImage(const Bitmap24* image) {
    image_ = image;
    Refresh();
}

void PictureView::Refresh() {
    pixmap_ = image_ && !image_->Empty() ? QPixmap::fromImage(WrapAsQImage(*image_)) : QPixmap();
    scaled_ = QPixmap();
    if (natural_ && image_) resize(image_->Width(), image_->Height());
    update();
}

void PictureView::SetNaturalSize(bool natural) {
    natural_ = natural;
    if (natural_ && image_) resize(image_->Width(), image_->Height());
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (pixmap_.isNull()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    if (natural_ || pixmap_.size() == size()) {
        painter.drawPixmap(0, 0, pixmap_);
        return;
    }
    // Reductions are smoothed; enlargements keep the pixels square, as a zoom should.
    if (scaled_.size() != size()) {
        const bool smaller = width() < pixmap_.width();
        scaled_ = pixmap_.scaled(size(), Qt::IgnoreAspectRatio,
                                 smaller ? Qt::SmoothTransformation : Qt::FastTransformation);
    }
    painter.drawPixmap(event->rect(), scaled_, event->rect());
}

PicturePanel::PicturePanel(bool resultPanel, QWidget* parent)
    : Hooked<QWidget>(parent), result_(resultPanel), picture_(new PictureView(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    picture_->setObjectName(resultPanel ? QStringLiteral("Image2") : QStringLiteral("Image1"));
}

void PicturePanel::SetTheme(Theme theme) {
    theme_ = theme;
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
    const bool covered = p.x() + p.width() >= width() && p.y() + p.height() >= height();
    const bool suppressed = ShadowSuppressed && ShadowSuppressed();
    if (picture_->isHidden() || covered || suppressed || base_.Empty()) {
        painter.drawImage(0, 0, WrapAsQImage(base_));
    } else {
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

/*
 * Shows one picture scaled to the primary screen over a backdrop, and closes on any click or key.
 * Prepare does all the work: it sizes the window, gets the target rectangle from
 * FullScreenPlacement, then stretches and sharpens once. paintEvent only draws the stored image.
 */
#include "app/FullScreenView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "app/ImageConvert.h"
#include "app/Themes.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"

namespace vm {

FullScreenView::FullScreenView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    // Prepare also sizes the window to the screen, so a view with no picture still covers it.
    Prepare(Bitmap24());
}

FullScreenView::FullScreenView(const Bitmap24& picture, QWidget* parent) : FullScreenView(parent) {
    Prepare(picture);
}

void FullScreenView::Prepare(const Bitmap24& picture) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 × 768 area is assumed.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(area);
    // Cleared first, so an empty picture or an empty placement leaves only the backdrop.
    shown_ = QImage();
    if (picture.Empty()) return;
    placement_ =
        FullScreenPlacement(area.width(), area.height(), picture.Width(), picture.Height());
    if (placement_.width <= 0 || placement_.height <= 0) return;
    Bitmap24 stretched(placement_.width, placement_.height);
    StretchBilinear(picture, stretched);
    Sharpen(stretched);
    shown_ = ToQImage(stretched);
}

void FullScreenView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Bitmap24& backdrop = BackdropPicture(Theme::Charcoal);
    // A large enough backdrop is centred. For example, a 2000-px backdrop in a 1920-px window is
    // drawn at x = −40. Otherwise the window is filled with flat grey.
    if (backdrop.Width() >= width() && backdrop.Height() >= height())
        painter.drawImage((width() - backdrop.Width()) / 2, (height() - backdrop.Height()) / 2,
                          WrapAsQImage(backdrop));
    else
        painter.fillRect(rect(), QColor(42, 42, 42));
    if (!shown_.isNull()) painter.drawImage(placement_.left, placement_.top, shown_);
}

void FullScreenView::mousePressEvent(QMouseEvent*) {
    accept();
}
void FullScreenView::keyPressEvent(QKeyEvent*) {
    accept();
}

}  // namespace vm

/*
 * Draws a darkening veil with a ring of twelve spokes over its parent panel. A timer advances
 * turn_ every 80 ms and repaints, so the brightest spoke steps round the ring. Start sizes, raises
 * and shows the veil and starts the timer, and Stop halts the timer and hides it. The event filter
 * on the panel keeps the veil the panel's size.
 */
#include "app/WorkingIndicator.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>

namespace vm {

namespace {
constexpr int kSteps = 12;
constexpr int kStepMs = 80;
}  // namespace

WorkingIndicator::WorkingIndicator(QWidget* panel) : QWidget(panel) {
    setObjectName(QStringLiteral("WorkingIndicator"));
    // Clicks and drags pass through to the panel underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    // The panel must not be null, since it is dereferenced here and used later through
    // parentWidget().
    panel->installEventFilter(this);
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        turn_ = (turn_ + 1) % kSteps;
        update();
    });
}

void WorkingIndicator::Start() {
    setGeometry(parentWidget()->rect());
    // Raised on each start so the veil lies above sibling widgets of the panel.
    raise();
    show();
    timer_.start();
}

void WorkingIndicator::Stop() {
    timer_.stop();
    hide();
}

bool WorkingIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void WorkingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the smallest of width, height and 96, but never under 16; a 400 x 300 panel gives 48.
    const int side = std::max(16, std::min({width(), height(), 96}) / 2);
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // Twelve spokes, the newest brightest, turning one spoke a step.
    for (int i = 0; i < kSteps; ++i) {
        // age is how many steps ago spoke i led, from 0 to 11, and alpha falls 18 per step, from
        // 255 to 57.
        const int age = (turn_ - i + kSteps) % kSteps;
        QPen pen(QColor(255, 255, 255, 255 - age * 18));
        pen.setWidthF(side / 10.0);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.save();
        painter.translate(box.center());
        painter.rotate(i * 360.0 / kSteps);
        // Each spoke runs from a quarter to a half of side out from the centre, pointing up before
        // rotation.
        painter.drawLine(QPointF(0, -side / 4.0), QPointF(0, -side / 2.0));
        painter.restore();
    }
}

}  // namespace vm

/*
 * Builds and paints a fixed 404 x 123 frameless splash with a progress label, a version label and
 * a painted title, then runs two blocking animations on the GUI thread. Both animations sleep with
 * QThread::msleep and call processEvents between steps, so label and opacity changes get painted
 * while the caller waits. AnimateVersionLabel shows the version label, then slides and brightens
 * it. FadeOut lowers the window's opacity in steps and then hides it. SetProgress can repaint the
 * progress label at once, for callers that are not returning to the event loop.
 */
#include "app/SplashWindow.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include "app/Icons.h"
#include "app/Opacity.h"
#include "engine/CommandLine.h"

namespace vm {

namespace {

// The version label's left edge at the start and at the end of its fade-in.
constexpr int kVersionSteps = 15750;
constexpr int kVersionStartLeft = 258;
// At the loop's last step i = 15750, so the left edge ends at 15750 / 250 + 258 = 321. The
// constructor sizes the label's font against this end position.
constexpr int kVersionFinalLeft = kVersionSteps / 250 + kVersionStartLeft;

// Blocks the calling thread, which is the GUI thread here, for ms milliseconds; nothing is painted
// during the pause.
void Pause(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashWindow"));
    setFixedSize(404, 123);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("ProgressLabel"));
    progress_->setGeometry(300, 88, 90, 20);
    progress_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progress_->setStyleSheet(QStringLiteral("color: rgb(150, 190, 240);"));
    // The number alone ("v0.1.0"): the title above already names the program.
    const QString full = QString::fromStdString(VersionText()).trimmed();
    // Keeps only what follows the last space of the version text. With no space, lastIndexOf gives
    // -1 and the whole text is kept.
    const QString text = QStringLiteral("v") + full.mid(full.lastIndexOf(u' ') + 1);
    version_ = new QLabel(text, this);
    version_->setObjectName(QStringLiteral("VersionLabel"));
    // The fade-in leaves the label's left edge at kVersionFinalLeft; from there the text
    // keeps a margin to the window's edge, in a smaller type when it needs one.
    const int room = width() - 8 - kVersionFinalLeft;
    QFont font = version_->font();
    font.setPixelSize(12);
    // Here room is 404 - 8 - 321 = 75 pixels. The size drops one pixel at a time from 12 and stops
    // at 7, even if the text is still wider than room.
    while (font.pixelSize() > 7 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    version_->setFont(font);
    // The label starts at x 258 with width room, so at its final left edge of 321 its right edge
    // is 396, 8 pixels inside the window.
    version_->setGeometry(kVersionStartLeft, 64, room, 18);
    version_->hide();
    // Centres the window, since 202 and 61 are half of 404 and 123 rounded down. Without a primary
    // screen the window stays where Qt places it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(202, 61));
}

void SplashWindow::SetProgress(const QString& text, bool repaintNow) {
    progress_->setText(text);
    if (repaintNow) progress_->repaint();
}

void SplashWindow::AnimateVersionLabel() {
    version_->show();
    // Only every 35th step touches the label, 451 updates in all, and every 155th step sleeps 2
    // ms, 102 pauses in all; this spacing sets the animation's pace.
    for (int i = 0; i <= kVersionSteps; ++i) {
        if (i % 35 == 0) {
            // Grey climbs from 35 at i = 0 to 15750 / 100 + 35 = 192 at the end, while the left
            // edge moves from 258 to 321.
            const int grey = i / 100 + 35;
            version_->setStyleSheet(QStringLiteral("color: rgb(%1,%1,%1);").arg(grey));
            version_->move(i / 250 + kVersionStartLeft, version_->y());
            QCoreApplication::processEvents();
        }
        if (i % 155 == 0) Pause(2);
    }
}

// Sleeps 200 ms, then passes opacity values from 250 down to 100 in tens, then from 100 down to
// 10, with pauses shrinking from 50 to 26 ms. That is about 1.2 s of sleeping before the window
// hides.
void SplashWindow::FadeOut() {
    Pause(200);
    for (int n = 25; n >= 10; --n) {
        SetOpacity(this, n * 10);
        QCoreApplication::processEvents();
        Pause(25 + n);
    }
    QCoreApplication::processEvents();
    for (int n = 10; n >= 1; --n) {
        SetOpacity(this, n * 10);
        QCoreApplication::processEvents();
        Pause(25 + n);
    }
    // Two processEvents calls follow hide(), so the hide is handled before control returns to the
    // caller.
    hide();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Paints the whole window each time: a dark vertical gradient, a one-pixel border, the program
// icon at 78 x 78, and the title and subtitle. The two labels are child widgets drawn over this.
void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(52, 56, 62));
    back.setColorAt(1, QColor(24, 25, 28));
    p.fillRect(rect(), back);
    p.setPen(QColor(90, 96, 104));
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.drawPixmap(18, 22, ProgramIcon().pixmap(78, 78));
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(236, 236, 232));
    p.drawText(QRect(110, 18, 290, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Vellumaire"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(12);
    p.setFont(sub);
    p.setPen(QColor(170, 176, 184));
    p.drawText(QRect(112, 88, 190, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Photographs into drawings"));
}

}  // namespace vm

#pragma once
// What the window tests share: the program with its two windows on the offscreen
// platform, an event loop that runs for a while (so that the idle handler runs as
// it does in the program), and answering the next message box.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/MainWindow.h"
#include "app/ParametersWindow.h"
#include "app/Program.h"

namespace vm::test {

struct Windows {
    Program program;
    MainWindow main{program};
    ParametersWindow parameters{program, main};

    Windows() {
        main.SetParametersWindow(&parameters);
        program.Host.Attach(&main, &parameters);
        main.ShowStartupPictures();
    }
};

// Runs the event loop for ms milliseconds, as the program's own loop does.
inline void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds or the time is up; returns the condition.
inline bool RunLoopUntil(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms) RunLoop(20);
    return condition();
}

// What a message box showed before the test answered it.
struct BoxSeen {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool onTop = false;
    QPointer<QTimer> poll;
    // Stops waiting for a box (when none is expected).
    void Cancel() {
        if (poll) poll->deleteLater();
    }
};

// Answers the next message box that opens within two seconds with the given button.
inline std::shared_ptr<BoxSeen> AnswerNextBox(QMessageBox::StandardButton answer) {
    auto seen = std::make_shared<BoxSeen>();
    auto* poll = new QTimer;
    seen->poll = poll;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, seen, answer, clock] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (clock->elapsed() > 2000) poll->deleteLater();
            return;
        }
        seen->seen = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (QAbstractButton* button = box->button(answer)) button->click();
        poll->deleteLater();
    });
    poll->start(10);
    return seen;
}

}  // namespace vm::test

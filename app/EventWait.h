#pragma once
// Lets window events run for a while on the interface thread, as the windows' waits do.
#include <QEventLoop>
#include <QTimer>

namespace vm {

inline void WaitWithEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace vm

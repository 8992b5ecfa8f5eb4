#pragma once
// Window opacity in steps of 1/255, as the fades count it. Platforms without it
// (the offscreen platform of the tests) simply show the window opaque.
#include <QGuiApplication>
#include <QWidget>

namespace vm {

inline void SetOpacity(QWidget* window, int of255) {
    static const bool supported = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                  QGuiApplication::platformName() != QLatin1String("minimal");
    if (supported) window->setWindowOpacity(of255 / 255.0);
}

}  // namespace vm

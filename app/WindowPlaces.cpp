/*
 * Keeps each window's top-left corner in an INI file under the generic config folder, one group
 * per key holding a Position entry, and clamps a corner into a screen area. The store and read
 * functions each open the file anew, so they need no order of calls. When the platform gives no
 * writable config folder, both quietly do nothing.
 */
#include "app/WindowPlaces.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace vm {

namespace {

QString PlacesFile() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The empty path tells both callers to skip the file altogether.
    return config.isEmpty() ? QString() : config + QStringLiteral("/vellumaire/windows.ini");
}

}  // namespace

std::optional<QPoint> StoredWindowPlace(const QString& key) {
    const QString file = PlacesFile();
    if (file.isEmpty()) return std::nullopt;
    const QSettings places(file, QSettings::IniFormat);
    const QVariant value = places.value(key + QStringLiteral("/Position"));
    // A missing entry, or one that is not a point, yields no place, so the caller falls back to
    // its own default placement.
    if (!value.isValid() || !value.canConvert<QPoint>()) return std::nullopt;
    return value.toPoint();
}

void StoreWindowPlace(const QString& key, QPoint place) {
    const QString file = PlacesFile();
    if (file.isEmpty()) return;
    QSettings places(file, QSettings::IniFormat);
    places.setValue(key + QStringLiteral("/Position"), place);
}

QPoint KeepOnScreen(QPoint place, QSize size, const QRect& area) {
    // The min runs first and the max last, so a window wider than the area lands at area.left();
    // for example, area 0..1919, width 800 and x 1500 give min(1500, 1120) = 1120.
    const int x = std::max(area.left(), std::min(place.x(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(place.y(), area.bottom() + 1 - size.height()));
    return {x, y};
}

}  // namespace vm

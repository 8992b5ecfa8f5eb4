#pragma once
// Where the user last left the program's free-standing windows, kept between
// sessions in a small file of their own beside the settings
// ($XDG_CONFIG_HOME/vellumaire/windows.ini), and brought back within the screen.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace vm {

// The place stored under key ("DrawingParameters"), if any.
std::optional<QPoint> StoredWindowPlace(const QString& key);
void StoreWindowPlace(const QString& key, QPoint place);

// The top-left corner that puts a window of that size wholly inside area, moving it as
// little as possible; a window larger than the area keeps its top-left corner in it.
QPoint KeepOnScreen(QPoint place, QSize size, const QRect& area);

}  // namespace vm

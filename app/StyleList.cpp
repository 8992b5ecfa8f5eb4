/*
 * Draws a fixed number of rows of captions taken from the drawing parameters, in the current
 * theme's colours: headings in bold, other rows indented behind a marker. It turns pointer
 * movement into a selection. The selection, the theme and merge availability are its only state,
 * and each setter repaints. Clicks reach the owner through OnChoose; leaving the list or losing
 * focus reach it through OnLeave. Either call is skipped when its function is unset.
 */
#include "app/StyleList.h"

#include <QMouseEvent>
#include <QPainter>

#include "engine/DrawingParameters.h"
#include "engine/StyleCatalogue.h"

namespace vm {

StyleList::StyleList(const DrawingParameters& parameters, QWidget* parent)
    : QWidget(parent), parameters_(parameters) {
    setObjectName(QStringLiteral("ListBox1"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The height is the rows plus one border pixel above and one below; RowAt subtracts the top
    // pixel.
    resize(300, kRowCount * kRowHeight + 2);
}

void StyleList::SetItemIndex(int row) {
    // Out-of-range rows and the row already selected return without a repaint.
    if (row < 0 || row >= kRowCount || row == itemIndex_) return;
    itemIndex_ = row;
    update();
}

void StyleList::SetTheme(Theme theme) {
    theme_ = theme;
    update();
}

void StyleList::SetMergeAvailable(bool available) {
    mergeAvailable_ = available;
    update();
}

int StyleList::RowAt(int y) const {
    // Integer division truncates toward zero, so y = 0, the top border, also gives row 0, while y
    // = 14 gives (14 - 1) / 13 = 1. Rows at or past kRowCount give -1.
    const int row = (y - 1) / kRowHeight;
    return row >= 0 && row < kRowCount ? row : -1;
}

void StyleList::paintEvent(QPaintEvent*) {
    const ListColours colours = StyleListColours(theme_);
    QPainter p(this);
    p.fillRect(rect(), colours.background);
    QFont regular = font();
    regular.setPixelSize(11);
    QFont bold = regular;
    bold.setBold(true);
    for (int row = 0; row < kRowCount; ++row) {
        const QRect r(1, 1 + row * kRowHeight, width() - 2, kRowHeight);
        const bool selected = row == itemIndex_;
        QColor text = selected ? colours.selectedText : colours.text;
        if (row == kMergeRow && !mergeAvailable_) text = colours.unavailableText;
        p.fillRect(r, selected ? colours.selectedBackground : colours.background);
        p.setPen(text);
        // Captions are read from the parameters on every paint, so a changed caption shows after
        // the next update.
        const QString caption = QString::fromStdString(parameters_.RowCaption(row));
        if (IsHeadingRow(row)) {
            p.setFont(bold);
            p.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
        } else {
            p.setFont(regular);
            p.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("     >  ") + caption);
        }
    }
    p.setPen(colours.unavailableText);
    p.drawRect(0, 0, width() - 1, height() - 1);
}

void StyleList::mouseMoveEvent(QMouseEvent* event) {
    // Hot tracking: the row under the pointer becomes the list's selection.
    const int row = RowAt(static_cast<int>(event->position().y()));
    // Headings, and the merge row while it is unavailable, are skipped, leaving the previous
    // selection in place.
    if (row < 0 || IsHeadingRow(row) || (row == kMergeRow && !mergeAvailable_)) return;
    SetItemIndex(row);
}

void StyleList::mousePressEvent(QMouseEvent* event) {
    const int row = RowAt(static_cast<int>(event->position().y()));
    // Only positions outside the rows and heading rows are dropped. The row is passed on without
    // changing itemIndex_ here.
    if (row < 0 || IsHeadingRow(row)) return;
    if (OnChoose) OnChoose(row);
}

void StyleList::leaveEvent(QEvent*) {
    if (OnLeave) OnLeave();
}

void StyleList::focusOutEvent(QFocusEvent*) {
    if (OnLeave) OnLeave();
}

}  // namespace vm

#pragma once
// The drawing-style list ListBox1 of the drawing-parameters window: 35 owner-drawn
// rows of 13 pixels, headings in bold, styles as "     >  " and their caption,
// hot tracking, the merge row greyed while it is unavailable, the colours of the
// main window's theme.
#include <QWidget>
#include <functional>

#include "app/Themes.h"

namespace vm {

class DrawingParameters;

class StyleList : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 13;

    StyleList(const DrawingParameters& parameters, QWidget* parent);

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int row);
    void SetTheme(Theme theme);
    void SetMergeAvailable(bool available);
    bool MergeAvailable() const { return mergeAvailable_; }
    int RowAt(int y) const;

    // A style row was clicked: the window selects it and hides the list.
    std::function<void(int row)> OnChoose;
    // The pointer left the list.
    std::function<void()> OnLeave;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    const DrawingParameters& parameters_;
    Theme theme_ = Theme::Charcoal;
    int itemIndex_ = 1;
    bool mergeAvailable_ = true;
};

}  // namespace vm

#pragma once
// The drawing-parameters window's 200 x 200 preview picture (Image2): it paints the
// window's preview picture and hands the left button's drags to the window, which
// pans the region with them.
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>

#include "app/ImageConvert.h"
#include "core/Bitmap24.h"

namespace vm {

class PreviewCanvas : public QWidget {
  public:
    PreviewCanvas(const Bitmap24& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
        setObjectName(QStringLiteral("Image2"));
        setFixedSize(200, 200);
        setCursor(Qt::OpenHandCursor);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The left button went down, the pointer moved (with or without a button), the
    // left button came up; positions in the picture's pixels.
    std::function<void(QPoint)> OnPressed;
    std::function<void(QPoint)> OnDragged;
    std::function<void()> OnReleased;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, WrapAsQImage(picture_));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && OnPressed) OnPressed(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (OnDragged) OnDragged(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && OnReleased) OnReleased();
    }

  private:
    const Bitmap24& picture_;
};

}  // namespace vm

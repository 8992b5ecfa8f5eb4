/*
 * Lets the user set size, opacity and doubling for the given brush bitmap in a non-modal dialog
 * that stays on top. Size (5–199) and opacity (5–100) changes rebuild the 200x200 preview from the
 * brush and then call OnBrushChanged; the doubling box only calls OnBrushChanged. Callers read the
 * settings through BrushSize, Opacity and Doubled. A wheel step changes the size by 5, and every
 * hide calls OnClosed.
 */
#include "app/ManualBrushWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QWheelEvent>

#include "app/ImageConvert.h"
#include "engine/ManualBrush.h"

namespace vm {

ManualBrushWindow::ManualBrushWindow(const Bitmap24& brush, QWidget* parent)
    : QDialog(parent), brush_(brush) {
    setObjectName(QStringLiteral("TForm13"));
    setWindowTitle(QStringLiteral("Manual brush"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* grid = new QGridLayout(this);
    size_ = new QSlider(Qt::Horizontal, this);
    size_->setObjectName(QStringLiteral("TrackBar1"));
    size_->setRange(5, 199);
    size_->setValue(99);
    opacity_ = new QSlider(Qt::Horizontal, this);
    opacity_->setObjectName(QStringLiteral("TrackBar2"));
    opacity_->setRange(5, 100);
    opacity_->setValue(100);
    double_ = new QCheckBox(QStringLiteral("X 2"), this);
    double_->setObjectName(QStringLiteral("CheckBox1"));
    previewPicture_ = new QLabel(this);
    previewPicture_->setObjectName(QStringLiteral("Image1"));
    previewPicture_->setFixedSize(200, 200);
    brushPicture_ = new QLabel(this);
    brushPicture_->setObjectName(QStringLiteral("Image4"));
    brushPicture_->setFixedSize(50, 50);
    // The brush picture is scaled to fit the 50x50 label.
    brushPicture_->setScaledContents(true);
    brushPicture_->setPixmap(QPixmap::fromImage(ToQImage(brush_)));
    auto* sizeIcon = new QLabel(QStringLiteral("\u25CF"), this);
    sizeIcon->setToolTip(QStringLiteral("Brush size"));
    auto* opacityIcon = new QLabel(QStringLiteral("\u25D0"), this);
    opacityIcon->setToolTip(QStringLiteral("Opacity"));
    grid->addWidget(previewPicture_, 0, 0, 1, 3);
    grid->addWidget(sizeIcon, 1, 0);
    grid->addWidget(size_, 1, 1, 1, 2);
    grid->addWidget(opacityIcon, 2, 0);
    grid->addWidget(opacity_, 2, 1, 1, 2);
    grid->addWidget(brushPicture_, 3, 0, 1, 2);
    grid->addWidget(double_, 3, 2);
    // Both sliders share this handler: the preview comes first, so a callback that reads the
    // dialog finds it current.
    const auto changed = [this] {
        UpdatePreview();
        if (OnBrushChanged) OnBrushChanged();
    };
    connect(size_, &QSlider::valueChanged, this, changed);
    connect(opacity_, &QSlider::valueChanged, this, changed);
    // Doubling does not change the preview.
    connect(double_, &QCheckBox::toggled, this, [this] {
        if (OnBrushChanged) OnBrushChanged();
    });
    UpdatePreview();
}

int ManualBrushWindow::BrushSize() const {
    return size_->value();
}
int ManualBrushWindow::Opacity() const {
    return opacity_->value();
}
bool ManualBrushWindow::Doubled() const {
    return double_->isChecked();
}

void ManualBrushWindow::UpdatePreview() {
    // The preview bitmap is kept in preview_, and the label's pixmap is made from it.
    preview_ = MakeBrushPreview(brush_, BrushSize(), Opacity());
    previewPicture_->setPixmap(QPixmap::fromImage(ToQImage(preview_)));
}

void ManualBrushWindow::wheelEvent(QWheelEvent* event) {
    // A step away from the user makes the brush smaller, toward the user larger.
    const int delta = event->angleDelta().y();
    // For example, size 99 goes to 94 on a step away; near the limits, 7 becomes 5 and 197 becomes
    // 199.
    if (delta > 0)
        size_->setValue(std::max(BrushSize() - 5, 5));
    else if (delta < 0)
        size_->setValue(std::min(BrushSize() + 5, 199));
    // The event is accepted even when delta is 0, so it is not passed on to the parent.
    event->accept();
}

void ManualBrushWindow::hideEvent(QHideEvent* event) {
    // OnClosed runs on every hide, a close included, and only when it is set.
    QDialog::hideEvent(event);
    if (OnClosed) OnClosed();
}

}  // namespace vm

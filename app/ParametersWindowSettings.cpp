// The drawing-parameters window's settings: the style selection and its sliders,
// the finishing options and the custom brush, and the parameter files.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/ImageConvert.h"
#include "app/MainWindow.h"
#include "app/ParametersWindow.h"

#include "app/FrameWindow.h"
#include "app/Program.h"
#include "app/StyleList.h"
#include "core/Canvas.h"
#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/CustomBrush.h"
#include "engine/ParameterFile.h"
#include "engine/StyleCatalogue.h"

namespace vm {
// ---------------------------------------------------------------------------
// Selection and sliders

void ParametersWindow::SetSliderQuietly(int slot, int value) {
    // updating_ makes onSliderMoved ignore the change. The previous value is restored rather than
    // false, so a call made inside another quiet block does not end that block early.
    const bool was = updating_;
    updating_ = true;
    sliders_[slot]->setValue(value);
    updating_ = was;
}

void ParametersWindow::ShowValue(int slot) {
    // This overwrites a "MAX" label with the number.
    valueLabels_[slot]->setText(QString::number(sliders_[slot]->value()));
}

void ParametersWindow::onStyleRowChosen(int row) {
    DrawingParameters& parameters = program_.Parameters;
    // SelectRow may settle on a row other than the one asked for, so the list and the style box
    // are set from SelectedRow().
    parameters.SelectRow(row);
    styleList_->SetItemIndex(parameters.SelectedRow());
    styleBox_->setText(QString::fromStdString(parameters.StyleBoxText()));
    doubleSizeBox_->hide();
    program_.State.StopRequested = true;
    const int code = parameters.StyleCode();
    const StyleFacts& facts = StyleFactsFor(code);
    updating_ = true;
    // The range is set before the value, so the new value is not clamped to the old range. With an
    // old maximum of 50, a value of 80 set first would become 50. updating_ keeps these changes
    // out of the parameters.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const SlotFacts& slotFacts = facts.Slots[slot];
        captions_[slot]->setText(QString::fromStdString(parameters.SliderCaptions()[code][slot]));
        sliders_[slot]->setRange(slotFacts.Minimum, slotFacts.Maximum);
        sliders_[slot]->setTickInterval(slotFacts.Tick);
        sliders_[slot]->setValue(parameters.Slot(slot));
        ShowValue(slot);
    }
    updating_ = false;
    PlaceMaxPicture();
    // Arms the preview only while the window is visible: after 500 ms if a drawing is busy, else
    // after 100 ms.
    if (isVisible()) ArmPreview(program_.State.Busy ? 500 : 100);
}

void ParametersWindow::onSliderMoved(int slot) {
    if (updating_) return;
    DrawingParameters& parameters = program_.Parameters;
    // SetSlot may change slot 3 as well, so the slider and label of slot 3 are refreshed along
    // with the moved slot.
    parameters.SetSlot(slot, sliders_[slot]->value());
    // A style with ordered sizes keeps slot 3 at or below slot 4.
    if (sliders_[3]->value() != parameters.Slot(3)) SetSliderQuietly(3, parameters.Slot(3));
    ShowValue(slot);
    ShowValue(3);
    PlaceMaxPicture();
    // While the slider is dragged with the button held, no preview is armed; onSliderReleased arms
    // it when the drag ends.
    if (!LeftButtonHeld()) {
        program_.State.StopRequested = true;
        ArmPreview(500);
    }
}

void ParametersWindow::onSliderReleased(int) {
    program_.State.StopRequested = true;
    ArmPreview(500);
    focusKeeper_->setFocus();
}

void ParametersWindow::onCaptionDoubleClicked(int slot) {
    // After the slot is reset, the whole row is reselected so that every slider, caption and label
    // is rebuilt from the parameters.
    program_.Parameters.ResetSlot(slot);
    onStyleRowChosen(program_.Parameters.SelectedRow());
}

void ParametersWindow::PlaceMaxPicture() {
    const int slot = StyleFactsFor(program_.Parameters.StyleCode()).MaxShortcutSlot;
    // Only ApplyStyleControls shows the picture, and only for a style with a shortcut slot;
    // otherwise placing it is skipped.
    if (slot < 0 || maxPicture_->isHidden()) return;
    const QRect label = valueLabels_[slot]->geometry();
    // Set 8 pixels above the slot's value label, at x 459 for values below 100, or 3 pixels
    // further left at 456 for three-digit values.
    const int x = sliders_[slot]->value() < 100 ? 459 : 456;
    maxPicture_->setGeometry(x, label.top() - 8, maxPicture_->pixmap().width(),
                             maxPicture_->pixmap().height());
    maxPicture_->raise();
}

void ParametersWindow::onMaxClicked() {
    const int slot = StyleFactsFor(program_.Parameters.StyleCode()).MaxShortcutSlot;
    if (slot < 0) return;
    // Set quietly so onSliderMoved does not store the value or overwrite the label.
    // ApplyStyleControls leaves a label reading "MAX" untouched.
    SetSliderQuietly(slot, sliders_[slot]->maximum());
    // The parameters remember that the label shows "MAX": Painting 7 triples its strokes.
    program_.Parameters.ClickMaxShortcut();
    program_.State.StopRequested = true;
    valueLabels_[slot]->setText(QStringLiteral("MAX"));
    PlaceMaxPicture();
    ArmPreview(200);
}

// Step 6 of the preview run: which sliders, labels and extra controls the style shows.
void ParametersWindow::ApplyStyleControls() {
    const int code = program_.Parameters.StyleCode();
    const StyleFacts& facts = StyleFactsFor(code);
    // Every label's cursor is reset and the picture hidden here; the loop and the shortcut block
    // below then show only what this style uses.
    captions_[0]->show();
    captions_[1]->show();
    maxPicture_->hide();
    valueLabels_[1]->unsetCursor();
    valueLabels_[2]->unsetCursor();
    updating_ = true;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool visible = facts.Slots[slot].Visible;
        sliders_[slot]->setVisible(visible);
        captions_[slot]->setVisible(visible);
        valueLabels_[slot]->setVisible(visible);
        sliders_[slot]->setValue(program_.Parameters.Slot(slot));
        // A label that reads "MAX" keeps that text; its slider still takes the slot's value.
        if (valueLabels_[slot]->text() != QStringLiteral("MAX")) ShowValue(slot);
    }
    updating_ = false;
    loadBrushButton_->setVisible(facts.CustomBrushButtons);
    resetBrushButton_->setVisible(facts.CustomBrushButtons);
    doubleSizeBox_->setVisible(facts.DoubleSizeOption);
    if (facts.MaxShortcutSlot >= 0) {
        maxPicture_->show();
        valueLabels_[facts.MaxShortcutSlot]->setCursor(Qt::PointingHandCursor);
        PlaceMaxPicture();
    }
}

// ---------------------------------------------------------------------------
// Finishing options and the brush

void ParametersWindow::SetTextureTile(int t) {
    textureNumber_ = t;
    program_.ChooseTextureTile(t);
    // The box shows the tile 1-based: t = 0 reads " 1  " after the Line(77) text.
    textureBox_->setText(Line(77) + QStringLiteral(" %1  ").arg(t + 1));
    textureBox_->setChecked(program_.Parameters.Finishing().Texture);
    softenEdgesBox_->setChecked(program_.Parameters.Finishing().SoftenEdges);
    frameBox_->setChecked(program_.Parameters.Finishing().AddFrame);
    textBox_->setChecked(program_.Parameters.Finishing().AddText);
    textureStrengthBox_->setEnabled(textureBox_->isChecked());
    // Without a texture sheet, all four texture controls are disabled, which overrides the enabled
    // state given to the strength box above.
    const bool haveSheet = program_.TextureSheet != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{textureBox_, texturePrevious_, textureNext_,
                                                      textureStrengthBox_})
        if (!haveSheet) w->setEnabled(false);
}

void ParametersWindow::onTextureStep(int t) {
    // The choice goes to the parameters first, so that SetTextureTile reads the matching finishing
    // options.
    program_.Parameters.ChooseTexture(t);
    SetTextureTile(t);
    previewTimer_.Increase(500, 1500);
}

void ParametersWindow::onTextureStepReleased() {
    // On release the tile last shown is applied again.
    program_.Parameters.ChooseTexture(textureNumber_);
    SetTextureTile(textureNumber_);
    previewTimer_.Increase(100, 700);
}

void ParametersWindow::onTextureStrengthChosen(int entry) {
    program_.Parameters.ChooseTextureStrength(entry);
    // Choosing a strength also switches the texture on and enables its box; the parameters'
    // Texture flag is not set here.
    textureBox_->setChecked(true);
    textureStrengthBox_->setEnabled(true);
    previewTimer_.Increase(100, 500);
}

void ParametersWindow::onSoftenEdgesClicked() {
    program_.Parameters.Finishing().SoftenEdges = softenEdgesBox_->isChecked();
    previewTimer_.Increase(100, 500);
}

void ParametersWindow::onFrameSettings() {
    // Opening the frame settings switches the frame on. This window is hidden while the modal
    // frame window runs, then shown again, or restored if it was collapsed.
    program_.Parameters.Finishing().AddFrame = true;
    frameBox_->setChecked(true);
    hide();
    frameWindow_->exec();
    ShowWindow();
}

void ParametersWindow::onTextureClicked() {
    program_.Parameters.Finishing().Texture = textureBox_->isChecked();
    textureStrengthBox_->setEnabled(textureBox_->isChecked());
    previewTimer_.Increase(100, 500);
}

void ParametersWindow::onDoubleSizeClicked() {
    program_.Parameters.DoubleBrushSize = doubleSizeBox_->isChecked();
    ArmPreview(500);
}

void ParametersWindow::onLoadBrush() {
    hide();
    program_.State.StopRequested = true;
    QString path;
    // When BrushDialogOverride is set, it supplies the path in place of the file dialog. The
    // remembered folder is offered only if it still exists.
    if (BrushDialogOverride) {
        path = BrushDialogOverride();
    } else {
        const QString folder = QString::fromStdString(program_.Settings.BrushDirectory);
        const QString start = !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
        path = QFileDialog::getOpenFileName(
            &main_, QString(), start,
            QStringLiteral("Image files (*.bmp, *.jpg, *.jpeg, *.png) (*.BMP *.JPG *.JPEG "
                           "*.PNG *.bmp *.jpg *.jpeg *.png)"));
    }
    // An empty path, such as a cancelled dialog, leaves the brush as it was. The folder is
    // remembered only after the brush loads, and the window is shown again in every case.
    if (!path.isEmpty()) {
        try {
            LoadCustomBrush(program_.Parameters.Brush, path.toStdString());
            ArmPreview(500);
            program_.Settings.BrushDirectory = QFileInfo(path).absolutePath().toStdString();
        } catch (const std::exception& error) {
            ShowMessage(QString::fromLocal8Bit(error.what()));
        }
    }
    ShowWindow();
}

void ParametersWindow::onResetBrush() {
    program_.State.StopRequested = true;
    // The preview is armed only when ResetCustomBrush returns true.
    if (ResetCustomBrush(program_.Parameters.Brush)) ArmPreview(500);
}

// ---------------------------------------------------------------------------
// Parameter files

void ParametersWindow::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vellumaire"), text, QMessageBox::Ok, this);
    // The box is kept on top so a stay-on-top parameters window cannot cover it; exec() waits for
    // the user to answer.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void ParametersWindow::onLoadParameters() {
    const QString filter = QStringLiteral("Vellumaire parameter files (*.vmp) (*.vmp)");
    // When ParameterDialogOverride is set, it supplies the path; false asks for a file to open.
    const QString path = ParameterDialogOverride
                             ? ParameterDialogOverride(false, {})
                             : QFileDialog::getOpenFileName(this, Line(111), {}, filter);
    if (path.isEmpty()) return;
    try {
        LoadParameterFile(path.toStdString(), program_.Parameters);
    } catch (const std::exception& error) {
        ShowMessage(QString::fromLocal8Bit(error.what()));
    }
    // This runs after a failed load as well, so the controls show whatever the parameters now
    // hold.
    onStyleRowChosen(program_.Parameters.SelectedRow());
}

void ParametersWindow::onSaveParameters() {
    const QString filter = QStringLiteral("Vellumaire parameter files (*.vmp) (*.vmp)");
    QString path =
        ParameterDialogOverride
            ? ParameterDialogOverride(true, QStringLiteral("Params.vmp"))
            : QFileDialog::getSaveFileName(this, Line(112), QStringLiteral("Params.vmp"), filter);
    if (path.isEmpty()) return;
    // ParameterFileSaveName may change the chosen name before the file is written.
    path = QString::fromStdString(ParameterFileSaveName(path.toStdString()));
    try {
        SaveParameterFile(path.toStdString(), program_.Parameters);
    } catch (const std::exception& error) {
        ShowMessage(QString::fromLocal8Bit(error.what()));
    }
}

void ParametersWindow::onResetParameters() {
    // The reset is followed by a reselection of the row, which rebuilds every control from the
    // reset values.
    program_.Parameters.ResetAll();
    onStyleRowChosen(program_.Parameters.SelectedRow());
}

}  // namespace vm

/*
 * Builds the resize dialog and keeps its controls in step with a ResizeForm, which holds the
 * sizing rules. Each user action writes the control's value into the form and calls the form's
 * matching handler. Those actions are a key released in a box, a scroll-bar action or a check-box
 * click. Show then copies every form field back to the controls. OK reads both pixel boxes again,
 * asks the form for the final size, and accepts unless the OnOk callback answers false.
 */
#include "app/ResizeWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include "i18n/StringTable.h"

namespace vm {

namespace {

QLineEdit* Box(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(9);
    box->setFixedWidth(80);
    return box;
}

QScrollBar* Bar(const char* name, QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    // The bars start at 1, so a bar never sets a size of zero. Show sets their maxima from the
    // form.
    bar->setMinimum(1);
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setMinimumWidth(260);
    return bar;
}

}  // namespace

ResizeWindow::ResizeWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm10"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    auto* grid = new QGridLayout(this);
    widthBox_ = Box("Edit1", this);
    heightBox_ = Box("Edit2", this);
    widthPercent_ = Box("Edit3", this);
    heightPercent_ = Box("Edit4", this);
    widthBar_ = Bar("ScrollBar1", this);
    heightBar_ = Bar("ScrollBar2", this);
    keepRatio_ = new QCheckBox(this);
    keepRatio_->setObjectName(QStringLiteral("CheckBox1"));
    desktopSize_ = new QCheckBox(this);
    desktopSize_->setObjectName(QStringLiteral("CheckBox2"));
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("Button2"));

    grid->addWidget(new QLabel(QStringLiteral("W"), this), 0, 0);
    grid->addWidget(widthBox_, 0, 1);
    grid->addWidget(widthBar_, 0, 2);
    grid->addWidget(widthPercent_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("H"), this), 1, 0);
    grid->addWidget(heightBox_, 1, 1);
    grid->addWidget(heightBar_, 1, 2);
    grid->addWidget(heightPercent_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 1, 4);
    grid->addWidget(keepRatio_, 2, 1, 1, 2);
    grid->addWidget(desktopSize_, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 4, 0, 1, 5);

    // The default desktop size comes from the primary screen. The fixed size is used only when Qt
    // reports no primary screen. Callers may replace this function.
    DesktopSize = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize(1920, 1080);
    };

    // The boxes act when a key is released in them, as the user types.
    for (QLineEdit* box : {widthBox_, heightBox_, widthPercent_, heightPercent_})
        box->installEventFilter(this);
    // Only the user's moves (clicks, drags, keys) count, not the form's own settings.
    connect(widthBar_, &QScrollBar::actionTriggered, this, [this] {
        // When actionTriggered fires, sliderPosition already holds the new position, but value
        // does not yet. So the position is what goes to the form.
        form_.WidthBarMoved(widthBar_->sliderPosition());
        Show();
    });
    connect(heightBar_, &QScrollBar::actionTriggered, this, [this] {
        form_.HeightBarMoved(heightBar_->sliderPosition());
        Show();
    });
    connect(keepRatio_, &QCheckBox::clicked, this, [this](bool on) {
        form_.SetKeepRatio(on);
        // With the ratio kept, the focus moves to the width bar, from which both sizes follow.
        if (on) widthBar_->setFocus();
        Show();
    });
    connect(desktopSize_, &QCheckBox::clicked, this, [this](bool on) {
        const QSize desktop = DesktopSize();
        form_.SetDesktopSize(on, desktop.width(), desktop.height());
        Show();
    });
    connect(okButton_, &QPushButton::clicked, this, &ResizeWindow::onOk);
    connect(cancelButton_, &QPushButton::clicked, this, &ResizeWindow::reject);
}

// The title, both check boxes and Cancel are taken from the string table. OK keeps its fixed text.
void ResizeWindow::ApplyTexts(const StringTable& strings) {
    auto line = [&strings](int n) { return QString::fromStdString(strings.Line(n)); };
    setWindowTitle(line(153));
    keepRatio_->setText(line(156));
    desktopSize_->setText(line(157));
    cancelButton_->setText(line(137));
}

void ResizeWindow::Prepare(int sourceWidth, int sourceHeight) {
    // The form is activated before Show, so the controls are filled from the new source size.
    // Selecting the percent box's text lets the first keystroke replace it.
    form_.Activate(sourceWidth, sourceHeight);
    Show();
    widthPercent_->setFocus();
    widthPercent_->selectAll();
}

void ResizeWindow::Show() {
    // The maxima are set before the values, so setValue is not clamped by a maximum left over from
    // an earlier source.
    widthBar_->setMaximum(form_.BarMaximumWidth());
    heightBar_->setMaximum(form_.BarMaximumHeight());
    widthBar_->setValue(form_.WidthBar);
    heightBar_->setValue(form_.HeightBar);
    const auto set = [](QLineEdit* box, const std::string& text) {
        const QString value = QString::fromStdString(text);
        // Only text that differs is set. This leaves the cursor and selection alone in the box the
        // user is typing in.
        if (box->text() != value) box->setText(value);
    };
    set(widthBox_, form_.WidthText);
    set(heightBox_, form_.HeightText);
    set(widthPercent_, form_.WidthPercentText);
    set(heightPercent_, form_.HeightPercentText);
    keepRatio_->setChecked(form_.KeepRatio);
    desktopSize_->setChecked(form_.DesktopSize);
}

bool ResizeWindow::eventFilter(QObject* watched, QEvent* event) {
    // The release is used instead of the press because by then the box's text already holds the
    // typed character.
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter anywhere in the window presses OK (the default button does that).
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        if (watched == widthBox_) {
            form_.WidthText = widthBox_->text().toStdString();
            form_.WidthTyped();
        } else if (watched == heightBox_) {
            form_.HeightText = heightBox_->text().toStdString();
            form_.HeightTyped();
        } else if (watched == widthPercent_) {
            form_.WidthPercentText = widthPercent_->text().toStdString();
            form_.WidthPercentTyped();
        } else if (watched == heightPercent_) {
            form_.HeightPercentText = heightPercent_->text().toStdString();
            form_.HeightPercentTyped();
        } else {
            // Objects other than the four boxes go straight to the base class, with no form
            // update.
            return QDialog::eventFilter(watched, event);
        }
        Show();
    }
    // The base class's answer is returned, so the box still receives the release.
    return QDialog::eventFilter(watched, event);
}

void ResizeWindow::onOk() {
    // Both pixel boxes are read again, so text that reached a box without a key release still
    // counts for OK.
    form_.WidthText = widthBox_->text().toStdString();
    form_.HeightText = heightBox_->text().toStdString();
    const PictureSize size = form_.OkSize();
    Show();
    // With no OnOk callback the dialog always accepts. An answer of false keeps it open with the
    // size shown.
    if (!OnOk || OnOk(size)) accept();
}

}  // namespace vm

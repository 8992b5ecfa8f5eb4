/*
 * Builds a dialog that stacks, top to bottom and centred, the program icon at 64 by 64 pixels, the
 * version text in an enlarged bold font, a fixed description, and a string-table line with a
 * second line as its tooltip, closed by a single OK button.
 */
#include "app/AboutWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "engine/CommandLine.h"
#include "i18n/StringTable.h"

namespace vm {

AboutWindow::AboutWindow(const StringTable& strings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QString::fromStdString(strings.Line(23)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 22, 28, 18);
    layout->setSpacing(10);
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    // Whitespace around the version text is trimmed so the centred label is not pushed aside.
    auto* name = new QLabel(QString::fromStdString(VersionText()).trimmed(), this);
    QFont big = name->font();
    // The font grows to 1.6 times its own point size: a 10-point font becomes 16 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto* about = new QLabel(
        QStringLiteral("Turns photographs into drawings and paintings:\npencil and pen sketches, "
                       "paintings, mosaics, cartoons and photo effects."),
        this);
    about->setAlignment(Qt::AlignCenter);
    layout->addWidget(about);
    auto* site = new QLabel(QString::fromStdString(strings.Line(40)), this);
    site->setToolTip(QString::fromStdString(strings.Line(41)));
    site->setAlignment(Qt::AlignCenter);
    layout->addWidget(site);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace vm

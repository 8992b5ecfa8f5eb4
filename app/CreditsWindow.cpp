/*
 * Builds a dialog with a rich-text list of the toolkit and libraries the program uses, their
 * licences, and where its stock pictures come from, closed by a single OK button.
 */
#include "app/CreditsWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "i18n/StringTable.h"

namespace vm {

CreditsWindow::CreditsWindow(const StringTable& strings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CreditsWindow"));
    setWindowTitle(QString::fromStdString(strings.Line(169)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 22, 28, 18);
    // The %1 takes the Qt version the program runs against, read at run time by qVersion.
    auto* text = new QLabel(
        QStringLiteral("<p><b>Vellumaire</b> is made with</p>"
                       "<p>Qt %1, the cross-platform toolkit (LGPL 3)<br>"
                       "libjpeg-turbo, the JPEG codec (IJG and BSD licences)<br>"
                       "libpng and zlib, the PNG codec (libpng and zlib licences)<br>"
                       "giflib, the GIF decoder (MIT licence)<br>"
                       "libexif, the photographs' EXIF data (LGPL 2.1)<br>"
                       "GoogleTest and Google Benchmark in its tests and measurements</p>"
                       "<p>The stock pictures, brushes and paper textures are drawn by the "
                       "program's own generator.</p>")
            .arg(QLatin1String(qVersion())),
        this);
    text->setObjectName(QStringLiteral("CreditsText"));
    // Rich text is set outright so the paragraph and line-break tags are rendered rather than left
    // to Qt's guess.
    text->setTextFormat(Qt::RichText);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace vm

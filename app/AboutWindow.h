#pragma once
// The about window TForm3: the program's name, version and web site.
#include <QDialog>

namespace vm {

class StringTable;

class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    AboutWindow(const StringTable& strings, QWidget* parent = nullptr);
};

}  // namespace vm

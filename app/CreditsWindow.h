#pragma once
// The credits window: who and what the program is made with.
#include <QDialog>

namespace vm {

class StringTable;

class CreditsWindow : public QDialog {
    Q_OBJECT
  public:
    CreditsWindow(const StringTable& strings, QWidget* parent = nullptr);
};

}  // namespace vm

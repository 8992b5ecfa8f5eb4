#pragma once
// A veil over one panel with a turning arc in its middle: shown while a script runs, so
// the result panel says that work goes on even between the drawing runs.
#include <QTimer>
#include <QWidget>

namespace vm {

class WorkingIndicator : public QWidget {
    Q_OBJECT
  public:
    // Covers `panel` (its whole area, following its size) while shown.
    explicit WorkingIndicator(QWidget* panel);

    void Start();
    void Stop();
    int Turn() const { return turn_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer timer_;
    int turn_ = 0;  // in twelfths of a full turn
};

}  // namespace vm

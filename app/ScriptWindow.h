#pragma once
// The script window TForm14: the grid of steps (StringGrid1) with its context menu,
// the number editing, "New script", "Load script", "Save script" and "Run script".
// The grid and the runner are engine objects; this window shows the grid and drives
// the runner through the main window's run timer and the event loop.
#include <QTimer>
#include <QWidget>
#include <functional>

#include "engine/Script.h"
#include "engine/ScriptRunner.h"

class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;

namespace vm {

struct Program;
class MainWindow;
class ParametersWindow;

class ScriptWindow : public QWidget {
    Q_OBJECT
  public:
    ScriptWindow(Program& program, MainWindow& main, ParametersWindow& parameters,
                 QWidget* parent = nullptr);

    ScriptGrid& Grid() { return grid_; }
    ScriptRunner& Runner() { return runner_; }
    QTableWidget* Table() const { return table_; }
    bool Running() const { return running_; }
    bool RunPending() const { return runTimer_.isActive(); }
    // Escape answered with OK in this window while the script ran.
    bool StopAsked() const { return stopAsked_; }
    const ScriptRunResult& LastRun() const { return lastRun_; }

    // Re-reads every cell of the grid into the table.
    void ShowGrid();
    void ApplyTexts();

    // The commands.
    void onNewScript();
    void onLoadScript();
    void onSaveScript();
    // "Run script" and Enter: the runner starts 1000 ms later.
    void onRunScript();
    // The runner itself (the run timer's tick).
    void RunNow();
    // A step command of the context menu on the current row.
    void onAddCurrentEffect();
    void onAddOperation(int code);
    void onAddResize(int code);
    void onInsertLine();
    void onDeleteLine();
    // A click released on a cell (the guard timer holds clicks off).
    void onCellClicked(int row, int column, Qt::MouseButton button);

    // Dialogs the tests answer themselves; empty functions mean the real dialogs.
    std::function<QString(bool save)> FileDialogOverride;
    std::function<bool(const QString& prompt, QString& text)> InputOverride;
    std::function<bool(const QString& text)> QuestionOverride;
    // Milliseconds the runner waits (1000 for the start and after "Draw!"); tests shorten it.
    int RunDelayMs = 1000;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void BuildControls();
    QString Line(int n) const;
    bool AskText(const QString& title, const QString& prompt, QString& text);
    void ShowMessage(const QString& text);
    void StartGuard(int ms);

    Program& program_;
    MainWindow& main_;
    ParametersWindow& parameters_;
    ScriptGrid grid_;
    ScriptRunner runner_;
    ScriptRunResult lastRun_;
    bool running_ = false;
    bool stopAsked_ = false;

    QMenuBar* menuBar_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* loadAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QTableWidget* table_ = nullptr;     // StringGrid1
    QPushButton* runButton_ = nullptr;  // SpeedButton1
    QMenu* stepMenu_ = nullptr;         // the grid's context menu
    QTimer guardTimer_;
    QTimer runTimer_;
};

}  // namespace vm

#pragma once
// The batch window TForm2: the list of files, the output folder, the overwrite box,
// "Add files", "...", "Cancel" and "Process". Each file is loaded as the source,
// drawn by the ordinary drawing run through the main window's run timer and written
// under the batch naming rule.
#include <QDialog>
#include <QStringList>
#include <functional>

#include "core/codecs/ImageCodecs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vm {

struct Program;
class MainWindow;
class ParametersWindow;

class BatchWindow : public QDialog {
    Q_OBJECT
  public:
    BatchWindow(Program& program, MainWindow& main, ParametersWindow& parameters,
                QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    QLineEdit* OutputFolder() const { return folder_; }
    QCheckBox* OverwriteBox() const { return overwrite_; }

    void ApplyTexts();
    // Appends files to the list (the output folder becomes the first one's when empty).
    void AddFiles(const QStringList& paths);
    void onAddFiles();
    void onChooseFolder();
    void onCancel();
    void onProcess();
    // The output folder box lost the focus: a text that is no existing folder is emptied.
    void CheckOutputFolder();
    // OpenImage: the file becomes the source and the result its copy (no history).
    bool OpenImage(const QString& path);

    // Dialogs the tests answer themselves; empty functions mean the real dialogs.
    std::function<QStringList()> FilesDialogOverride;
    std::function<QString()> FolderDialogOverride;
    // Stands in for the modal parameters window of step 3 (tests): called instead of it.
    std::function<void()> ChooseStyleOverride;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    QString Line(int n) const;
    void ShowError(const QString& text);
    void FinishBatch(bool cancelled);
    void UpdateScrollWidth();

    Program& program_;
    MainWindow& main_;
    ParametersWindow& parameters_;
    QLabel* filesLabel_ = nullptr;          // Label1
    QListWidget* list_ = nullptr;           // ListBox1
    QLabel* folderLabel_ = nullptr;         // Label2
    QLineEdit* folder_ = nullptr;           // Edit1
    QCheckBox* overwrite_ = nullptr;        // CheckBox1
    QPushButton* addButton_ = nullptr;      // Button1
    QPushButton* folderButton_ = nullptr;   // Button2
    QPushButton* cancelButton_ = nullptr;   // Button4
    QPushButton* processButton_ = nullptr;  // Button5
    bool processing_ = false;
    // The density and metadata of the photograph just opened, which its JPEG keeps.
    int openedDpi_ = kDefaultDpi;
    PhotoMetadata openedMetadata_;
};

}  // namespace vm

#pragma once
// The desktop backend: windows, dialogs, message boxes and the cursor through Qt. It needs a
// QApplication to exist for as long as it is used.
#include <functional>
#include <map>

#include "platform/Platform.h"

class QWidget;
class QtMainWindow;

class QtPlatform : public Platform {
 public:
  // Sets the program's font and style on the running QApplication.
  QtPlatform();
  ~QtPlatform() override;

  // Qt has its controls built in: there is nothing to load.
  bool LoadCustomControls() override { return true; }
  int MessageBox(TWindow* owner, std::string_view text, std::string_view caption, MessageForm form) override;
  int ExecDialog(TDialog& dialog) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  SystemDate Today() override;
  // The work runs on a thread of its own; a QProgressDialog follows it and offers Cancel.
  void RunWithProgress(TWindow* owner, std::string_view caption, const ProgressWork& work) override;
  void RunWithProgressText(TWindow* owner, std::string_view caption, const TextProgressWork& work) override;
  std::vector<std::string> ChooseFilesToOpen(TWindow* owner, std::string_view caption,
                                             std::string_view filter) override;
  std::string ChooseFileToSave(TWindow* owner, std::string_view caption, std::string_view filter,
                               std::string_view suggestion) override;
  bool AskYesNo(TWindow* owner, std::string_view text, std::string_view caption) override;
  bool ConfirmImport(TWindow* owner, const ImportPreview& preview, std::string& target) override;
  bool ChooseTraining(TWindow* owner, TrainingChoice& choice) override;
  bool ChooseUpdate(TWindow* owner, UpdateChoice& choice) override;
  void ShowTable(TWindow* owner, const TableView& table) override;
  std::unique_ptr<FileEditorView> CreateFileEditor(TFileWindow& window) override;
  int Run(TApplication& application) override;
  // What the program puts into its main window before it is shown (the workspace); without it
  // the client area stays empty.
  using MainWindowSetup = std::function<void(QtMainWindow& window)>;
  void SetMainWindowSetup(MainWindowSetup setup) { mainWindowSetup_ = std::move(setup); }

  // The widget on screen for a window of the program (null when it has none), so that message
  // boxes and dialogs are owned by the window that opens them.
  QWidget* WidgetOf(const TWindow* window) const;
  void Bind(const TWindow& window, QWidget* widget);
  void Unbind(const TWindow& window);

 private:
  std::map<const TWindow*, QWidget*> widgets_;
  MainWindowSetup mainWindowSetup_;
};

// Binds a window to its widget for as long as it lives.
class WidgetBinding {
 public:
  WidgetBinding(QtPlatform& platform, const TWindow& window, QWidget* widget);
  ~WidgetBinding();
  WidgetBinding(const WidgetBinding&) = delete;
  WidgetBinding& operator=(const WidgetBinding&) = delete;

 private:
  QtPlatform& platform_;
  const TWindow& window_;
};

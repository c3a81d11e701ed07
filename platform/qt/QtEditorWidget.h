#pragma once
// The editor's window on screen. Its menu items and its close button go to the file window;
// once detached (the file window is gone) it only waits to be deleted.
#include <QMainWindow>
#include <map>
#include <vector>

#include "platform/Menu.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class TFileWindow;

class QtEditorWidget : public QMainWindow {
  Q_OBJECT
 public:
  QtEditorWidget(TFileWindow& window, QWidget* owner);
  ~QtEditorWidget() override;

  QPlainTextEdit& Editor() const { return *editor_; }
  // The menu item of command `id`, or null.
  QAction* MenuAction(int id) const;
  // The file window is gone: nothing reaches it any more.
  void Detach() { window_ = nullptr; }
  // Whether the widget is being destroyed (by its owner).
  bool Dying() const { return dying_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddItems(QMenu* menu, const std::vector<MenuItem>& items);

  TFileWindow* window_;
  bool dying_ = false;
  QPlainTextEdit* editor_;
  std::map<int, QAction*> actions_;
};

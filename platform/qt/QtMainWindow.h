#pragma once
// The main window on screen: the frame window's title, icon and client colour from its window
// class, its menu as the menu bar. Menu items run the frame window's commands.
#include <QMainWindow>
#include <map>
#include <vector>

#include "platform/Menu.h"

class QAction;
class QMenu;
class TFrameWindow;

class QtMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit QtMainWindow(TFrameWindow& frame);
  ~QtMainWindow() override;

  // The menu item of command `id`, or null.
  QAction* MenuAction(int id) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu(const MenuTemplate& menu);
  void AddItems(QMenu* menu, const std::vector<MenuItem>& items);

  TFrameWindow& frame_;
  std::map<int, QAction*> actions_;
};

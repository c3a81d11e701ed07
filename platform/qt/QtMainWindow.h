#pragma once
// The main window on screen: the frame window's title, icon and client colour from its window
// class, its menu as the menu bar, its status fields as the status bar below the client area.
// Menu items run the frame window's commands. The window's place and size are kept in the
// user's settings (organisation "orvant", application "ORVANT") from one run to the next.
#include <QMainWindow>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "platform/Menu.h"

class ElidedLabel;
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
  // The whole texts of the status bar's fields, left to right, however they are shortened.
  QStringList StatusTexts() const;
  // The empty client area that the window class paints.
  QWidget* ClassicClient() const { return client_; }
  // The popup of the menu bar whose text is `text` ("&System"), or null.
  QMenu* Popup(const QString& text) const;
  // The frame window behind the window on screen.
  TFrameWindow& Frame() const { return frame_; }

 signals:
  // After a command of the frame window has run (from its menu item, its key or RunCommand).
  void CommandRun(int id);
  // The window is closing: the last moment to remember what it shows.
  void Closing();

 public:
  // Runs command `id` as its menu item does.
  void RunCommand(int id);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu(const MenuTemplate& menu);
  void AddItems(QMenu* menu, const std::vector<MenuItem>& items);
  void ShowStatus(const std::vector<std::string>& fields);
  void RestoreGeometry();
  void SaveGeometry() const;

  TFrameWindow& frame_;
  std::map<int, QAction*> actions_;
  QWidget* client_ = nullptr;
  std::vector<ElidedLabel*> statusFields_;
};

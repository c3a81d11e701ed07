#pragma once
// The main window on screen: the frame window's title, icon and client colour from its window
// class, its menu as the menu bar, its status fields as the status bar below the client area.
// Menu items run the frame window's commands. The window's place and size are kept in the
// user's settings (organisation "orvant", application "ORVANT") from one run to the next.
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Menu.h"

class QAction;
class QLabel;
class QMenu;
class TFrameWindow;

class QtMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit QtMainWindow(TFrameWindow& frame);
  ~QtMainWindow() override;

  // The menu item of command `id`, or null.
  QAction* MenuAction(int id) const;
  // The texts of the status bar's fields, left to right.
  QStringList StatusTexts() const;
  // The empty client area that the window class paints.
  QWidget* ClassicClient() const { return client_; }
  // The popup of the menu bar whose text is `text` ("&System"), or null.
  QMenu* Popup(const QString& text) const;
  // A command of the window on screen rather than of the frame window (a view of the client
  // area): its item runs `handler` instead of the frame window's command.
  void HandleCommand(int id, std::function<void()> handler);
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
  std::map<int, std::function<void()>> handlers_;
  QWidget* client_ = nullptr;
  std::vector<QLabel*> statusFields_;
};

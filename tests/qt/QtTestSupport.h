#pragma once
// Helpers for the tests of the desktop backend: the program on screen, and acting as the user on
// its modal dialogs and message boxes.
//
// A modal dialog runs its own event loop, so a test says beforehand what the user does on it:
//
//   qtest::Program program;                       // state, Qt platform, main window
//   qtest::WhenModal("Data", [&](QWidget& dialog) {
//     qtest::SelectRow(dialog, DataDirControl::Directories, 0);
//     qtest::Click(dialog, DataDirControl::Select);
//     qtest::ClickButton(dialog, "Use");
//   });
//   program.Trigger(CM_DATA);                     // returns when the dialog has closed
//   EXPECT_TRUE(qtest::ModalsHandled());
//
// Expected windows are met in order, nested ones included (an action that opens another
// dialog). A modal window that nobody expects, or one that its action leaves open, is closed
// after a few seconds and fails the test, so that a test never hangs.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "base/ProgramState.h"
#include "core/TMainWindow.h"
#include "platform/Template.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPlatform.h"

class QWidget;

namespace qtest {

// --- Modal windows ---------------------------------------------------------------------------

using ModalAction = std::function<void(QWidget& window)>;

// When the next modal window titled `caption` is shown, runs `action` on it.
void WhenModal(const QString& caption, ModalAction action);
// When the next message box titled `caption` is shown, records its text in `*text` (may be
// null) and presses OK.
void WhenMessage(const QString& caption, QString* text = nullptr);
// Processes events until every expected modal window has been handled; false, with a test
// failure naming the ones missing, after `timeoutMs`. Forgets the missing ones.
bool ModalsHandled(int timeoutMs = 5000);

// Processes events until `condition` holds; false, with a test failure naming `what`, after
// `timeoutMs`. For what a window does on its own after it is shown.
bool WaitUntil(const std::function<bool()>& condition, const char* what, int timeoutMs = 5000);

// --- Acting on a window ----------------------------------------------------------------------

// The widget of control `id` of a template dialog; null (and a test failure) when none.
QWidget* Control(QWidget& dialog, ControlId id);
// Clicks control `id` (a button, radio button or check box) with the mouse.
void Click(QWidget& dialog, ControlId id);
// Clicks the button whose text, without its "&", is `text`; false when there is none.
bool ClickButton(QWidget& window, const QString& text);
// Clicks or double-clicks entry `row` of list box `listId`.
void SelectRow(QWidget& dialog, ControlId listId, int row);
void DoubleClickRow(QWidget& dialog, ControlId listId, int row);
// Clicks the entry whose text is `text`; false when there is none.
bool SelectText(QWidget& dialog, ControlId listId, const QString& text);
void PressKey(QWidget& window, int key);
// What the user sees: the entries of a list box; the whole text of a control (a text cut to fit
// its box is read from its tool tip).
QStringList ListItems(QWidget& dialog, ControlId listId);
QString Text(QWidget& dialog, ControlId id);
// The text of a message box, and pressing its OK button.
QString MessageText(QWidget& box);
QString AcceptMessage(QWidget& box);

// --- The program on screen -------------------------------------------------------------------

// A fresh program run: program state, Qt platform, the main window and its widget, shown.
// The main window reads the paths file of the current directory, as at start-up; a test that
// does not want the message about a missing paths file passes StartUp::Headless.
class Program {
  std::unique_ptr<QtPlatform> ownedPlatform_;  // first: everything below uses it

 public:
  // `platform`: a Qt platform of the test's own (one that watches what the program asks of it),
  // else the program's.
  explicit Program(TMainWindow::StartUp startUp = TMainWindow::StartUp::Headless,
                   std::unique_ptr<QtPlatform> platform = nullptr);
  ~Program();

  ProgramState state;
  QtPlatform& platform;
  std::unique_ptr<TMainWindow> frame;
  std::unique_ptr<QtMainWindow> window;

  // Chooses the menu item of command `id`, as a click on it does (nothing when it is grayed).
  void Trigger(int id);

 private:
  std::unique_ptr<WidgetBinding> binding_;
};

}  // namespace qtest

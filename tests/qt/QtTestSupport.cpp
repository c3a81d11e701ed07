/*
 * Plays the user on modal windows while the test itself is held up inside the call that opened
 * them. WhenModal queues a caption with an action and starts a timer; Poll then runs in whichever
 * event loop is active, nested ones included, and hands the front of the queue its window once
 * that window is ready for input. The actions use the clicking and reading helpers, which report a
 * missing control as a test failure. The queue and the polling state are shared by the whole test
 * program, so expectations must be queued before the command that opens the window, and
 * ModalsHandled clears what is left over. Program puts together the state, platform and windows
 * that the tests act on.
 */
#include "tests/qt/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <deque>

#include "platform/qt/QtControls.h"

namespace qtest {
namespace {

constexpr int kPollMs = 20;
constexpr int kStrayModalMs = 5000;  // how long an unexpected or forgotten modal window may stay
// Name of the dynamic property that marks a window whose action has been started.
const char* const kHandled = "qtestHandled";

struct Expected {
  QString caption;
  ModalAction action;
};

// The front is the one window that may be acted on next; a window that matches a later entry has
// to wait.
std::deque<Expected>& Pending() {
  static std::deque<Expected> pending;
  return pending;
}

// True while a poll is scheduled or running. It keeps StartPolling from starting a second chain of
// timers.
bool polling = false;
// Time since the last progress, not since the window opened: a new expectation, a started action
// and a closed stray each restart it.
QElapsedTimer sinceLastAction;

void CloseStray(QWidget* modal) {
  ADD_FAILURE() << "modal window \"" << modal->windowTitle().toStdString() << "\" was not expected or left open"
                << (Pending().empty() ? std::string()
                                      : "; expected \"" + Pending().front().caption.toStdString() + "\"");
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    box->done(QMessageBox::Ok);
  } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
    // A dialog may override reject() and stay open, for instance to ask about changes; done() then
    // ends it, so the test is not held up.
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);
  } else {
    modal->close();
  }
}

void Poll();
// With qApp as its context, the timer does not fire once the application object is gone.
void SchedulePoll() { QTimer::singleShot(kPollMs, qApp, &Poll); }

// Whether keys typed now reach `modal`: the keyboard focus is on one of its widgets, or none of
// them takes the focus. A window becomes active before the focus moves into it.
bool HasKeyboardFocus(const QWidget& modal) {
  if (const QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->window() == &modal) return true;
  // The focus is not in the window yet. A visible, enabled child that could take it means that it
  // may still be on its way, so the answer is no; without such a child there is nothing to wait
  // for.
  for (const QWidget* child : modal.findChildren<QWidget*>())
    if (child->isVisible() && child->isEnabled() && child->focusPolicy() != Qt::NoFocus) return false;
  return true;
}

// Whether `modal` is the window a user would act on now, its own start-up work done.
bool ReadyForUser(QWidget* modal) {
  if (modal == nullptr || !modal->isVisible() || !modal->isActiveWindow() || !HasKeyboardFocus(*modal)) return false;
  // What the window queued for itself on being shown (its first painting, its initial focus)
  // comes before anything the user does; the test's synthetic input would overtake it.
  QCoreApplication::sendPostedEvents();
  // The events just sent may have closed or even deleted the window. Comparing the pointer with
  // the active modal window comes first, so that `modal` is used only if it is still that window.
  return modal == QApplication::activeModalWidget() && modal->isVisible() && modal->isActiveWindow() &&
         HasKeyboardFocus(*modal);
}

// Polls from a fresh single-shot timer each time: an action may run a nested event loop (a
// dialog it opens), and the polling must go on inside it.
void Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // Acted on once it is the active window and holds the keyboard focus, as a user sees it: a
  // busy machine may take a while to get there.
  if (modal != nullptr && !modal->property(kHandled).toBool() && !Pending().empty() &&
      modal->windowTitle() == Pending().front().caption && ReadyForUser(modal)) {
    Expected expected = std::move(Pending().front());
    // Removed before the action runs, so that a dialog opened by the action meets the next
    // expectation.
    Pending().pop_front();
    // Two expectations may share a caption, as two error boxes in a row do. The mark keeps the
    // second action from going to the first box while that is still open.
    modal->setProperty(kHandled, true);
    sinceLastAction.restart();
    // Scheduled before the action, which may not return until a nested dialog closes. The return
    // below then avoids scheduling a second poll.
    SchedulePoll();
    expected.action(*modal);
    return;
  }
  // Applies also to a window already handled: one that its action leaves open is closed after more
  // than 5000 ms without progress.
  if (modal != nullptr && sinceLastAction.elapsed() > kStrayModalMs) {
    CloseStray(modal);
    sinceLastAction.restart();
  }
  // Polling ends only when no modal window is up and none is expected; either one alone keeps it
  // going.
  if (modal == nullptr && Pending().empty()) {
    polling = false;
    return;
  }
  SchedulePoll();
}

void StartPolling() {
  // Done even when polling already runs, so that a new expectation gets the full waiting time.
  sinceLastAction.restart();
  if (polling) return;
  polling = true;
  SchedulePoll();
}

QListWidget* List(QWidget& dialog, ControlId listId) { return qobject_cast<QListWidget*>(Control(dialog, listId)); }

QPoint RowCentre(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  // Scrolling comes first, because visualItemRect depends on the scroll position and a click on a
  // hidden row would miss it.
  list->scrollToItem(item);
  return list->visualItemRect(item).center();
}

}  // namespace

// Returns at once; the action runs later, from an event loop, so whatever it captures by reference
// must live until then.
void WhenModal(const QString& caption, ModalAction action) {
  Pending().push_back({caption, std::move(action)});
  StartPolling();
}

void WhenMessage(const QString& caption, QString* text) {
  WhenModal(caption, [text](QWidget& box) {
    const QString shown = AcceptMessage(box);
    if (text != nullptr) *text = shown;
  });
}

bool ModalsHandled(int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  while (!Pending().empty() && waited.elapsed() < timeoutMs) QTest::qWait(kPollMs);
  // True means that each expected window has been taken up. An empty queue gives true without
  // waiting.
  if (Pending().empty()) return true;
  for (const Expected& expected : Pending())
    ADD_FAILURE() << "modal window \"" << expected.caption.toStdString() << "\" never appeared";
  // Keeps a missed expectation from catching a window of a later test.
  Pending().clear();
  return false;
}

bool WaitUntil(const std::function<bool()>& condition, const char* what, int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  // The condition is tested before the first wait, so one that already holds costs no time, even
  // with a timeout of 0.
  while (!condition()) {
    if (waited.elapsed() >= timeoutMs) {
      ADD_FAILURE() << what << " did not happen within " << timeoutMs << " ms";
      return false;
    }
    QTest::qWait(kPollMs);
  }
  return true;
}

// Searches nested children too and returns the first with this id.
QWidget* Control(QWidget& dialog, ControlId id) {
  for (QWidget* child : dialog.findChildren<QWidget*>())
    if (ControlIdOf(child) == id) return child;
  ADD_FAILURE() << "dialog \"" << dialog.windowTitle().toStdString() << "\" has no control " << id;
  return nullptr;
}

void Click(QWidget& dialog, ControlId id) {
  auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
  if (button == nullptr) {
    ADD_FAILURE() << "control " << id << " is no button";
    return;
  }
  // A radio button or check box answers only on its mark and its text: click the mark.
  const bool marked = qobject_cast<QRadioButton*>(button) != nullptr || qobject_cast<QCheckBox*>(button) != nullptr;
  // The mark is clicked 6 pixels from the left edge at half height; a null QPoint makes QTest
  // click the centre.
  QTest::mouseClick(button, Qt::LeftButton, {}, marked ? QPoint(6, button->height() / 2) : QPoint());
}

bool ClickButton(QWidget& window, const QString& text) {
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    // text() returns a copy, so removing the "&" leaves the button as it is: "&Use" matches "Use".
    if (button->text().remove(QLatin1Char('&')) == text) {
      QTest::mouseClick(button, Qt::LeftButton);
      return true;
    }
  }
  ADD_FAILURE() << "window \"" << window.windowTitle().toStdString() << "\" has no button " << text.toStdString();
  return false;
}

void SelectRow(QWidget& dialog, ControlId listId, int row) {
  QListWidget* list = List(dialog, listId);
  // Valid rows run from 0 to count() - 1. A missing list is reported here as well as by Control.
  if (list == nullptr || row < 0 || row >= list->count()) {
    ADD_FAILURE() << "list " << listId << " has no row " << row;
    return;
  }
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, row));
}

void DoubleClickRow(QWidget& dialog, ControlId listId, int row) {
  QListWidget* list = List(dialog, listId);
  if (list == nullptr || row < 0 || row >= list->count()) {
    ADD_FAILURE() << "list " << listId << " has no row " << row;
    return;
  }
  const QPoint centre = RowCentre(list, row);
  // The single click comes first, as with a real mouse, so the row is already selected when the
  // double click arrives.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

bool SelectText(QWidget& dialog, ControlId listId, const QString& text) {
  // The whole text must match, including case; of equal entries the first is taken.
  const int row = static_cast<int>(ListItems(dialog, listId).indexOf(text));
  if (row < 0) {
    ADD_FAILURE() << "list " << listId << " has no entry " << text.toStdString();
    return false;
  }
  SelectRow(dialog, listId, row);
  return true;
}

void PressKey(QWidget& window, int key) {
  // Uses the focus widget of this window, not of the application; without one, the key goes to the
  // window itself.
  QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
  QTest::keyClick(target, static_cast<Qt::Key>(key));
}

// Empty both for an empty list and for a missing one; only a missing control is recorded as a
// failure, by Control.
QStringList ListItems(QWidget& dialog, ControlId listId) {
  QStringList items;
  if (QListWidget* list = List(dialog, listId))
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

QString Text(QWidget& dialog, ControlId id) {
  QWidget* control = Control(dialog, id);
  if (control == nullptr) return {};
  // The tool tip goes first because a shortened label holds only the cut text. A control that has
  // a tip for another reason therefore gives that tip.
  if (!control->toolTip().isEmpty()) return control->toolTip();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  return {};
}

// Gives an empty text for a window of another kind without failing the test, unlike AcceptMessage.
QString MessageText(QWidget& box) {
  auto* message = qobject_cast<QMessageBox*>(&box);
  return message != nullptr ? message->text() : QString();
}

QString AcceptMessage(QWidget& box) {
  auto* message = qobject_cast<QMessageBox*>(&box);
  if (message == nullptr) {
    ADD_FAILURE() << "window \"" << box.windowTitle().toStdString() << "\" is no message box";
    return {};
  }
  // Read before the click, which ends the box. Without an OK button the box stays open until Poll
  // closes it as a stray.
  const QString text = message->text();
  if (QAbstractButton* ok = message->button(QMessageBox::Ok))
    QTest::mouseClick(ok, Qt::LeftButton);
  else
    ADD_FAILURE() << "message box without an OK button";
  return text;
}

// The platform has to exist before the frame, the frame before its widget, and both before the
// binding that joins them. The window is shown last, when all of this is in place.
Program::Program(TMainWindow::StartUp startUp, std::unique_ptr<QtPlatform> own)
    : ownedPlatform_(own ? std::move(own) : std::make_unique<QtPlatform>()), platform(*ownedPlatform_) {
  frame = std::make_unique<TMainWindow>(state, platform, "ORVANT 1.5", startUp);
  window = std::make_unique<QtMainWindow>(*frame);
  binding_ = std::make_unique<WidgetBinding>(platform, *frame, window.get());
  window->show();
}

Program::~Program() {
  // Taken down in the reverse order of construction: the binding refers to the platform, the frame
  // and the window, and the window to the frame, which is destroyed after this body with the other
  // members.
  binding_.reset();
  window.reset();
}

void Program::Trigger(int id) {
  QAction* action = window->MenuAction(id);
  if (action == nullptr) {
    ADD_FAILURE() << "the menu has no command " << id;
    return;
  }
  // Does not return while a modal dialog opened by the command is running, so its expectations
  // must be queued beforehand.
  action->trigger();
}

}  // namespace qtest

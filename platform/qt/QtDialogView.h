#pragma once
// A dialog template on screen: a fixed-size QDialog whose widgets stand at the template's
// positions. What the user does becomes a call of the dialog object; what the program changes
// in the dialog object is shown in the widgets.
#include <QDialog>
#include <set>
#include <vector>

#include "platform/Dialog.h"

class ArrowChoosesRadio;
class QtDrawingArea;

// `wanted` fitted to the `available` area of a screen for a window whose frame takes `frame`
// beside its client area, but never below `smallest`.
QSize FittedWindowSize(QSize wanted, QSize smallest, QRect available, QSize frame);

// The size a picture dialog of `templateSize` opens at the first time.
QSize OpeningSize(QSize templateSize);

class QtDialogView : public QDialog, public DialogView {
  Q_OBJECT
 public:
  // Builds the widgets of `dialog`'s template; `owner` (may be null) owns the window.
  QtDialogView(TDialog& dialog, QWidget* owner);
  ~QtDialogView() override;

  // Shows the dialog modally until the dialog object closes; returns its end code.
  int Run();

  void ControlChanged(int id) override;
  std::unique_ptr<TSurface> GetSurface(int id) override;

  // Escape and the window's close button: the dialog's close command.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void Connect(std::size_t index, QWidget* widget);
  void ShowControl(std::size_t index);
  // Enter: where the template names a default button it is pressed whatever has the focus, and
  // no other button becomes the default by a click or the focus.
  void SetUpDefaultButton();
  void AddEditKeys();
  // Where the focus goes when the focused control `index` is disabled: the next enabled push
  // button in tab order that is not Cancel, else the next enabled control that is not Cancel.
  QWidget* FocusAfter(std::size_t index) const;
  // The first focus: the first enabled control in tab order that is not Cancel.
  QWidget* FirstFocus() const;
  int IndexOf(int id) const;
  // Runs one user action on the dialog object, then shows its consequences.
  template <class Action>
  void Dispatch(std::size_t index, Action action);
  void AfterShown();
  // Shows the controls whose showing was deferred, now or from the event loop.
  void ShowDeferred(int heldBack = kNoId);
  void ScheduleDeferred();
  void Paint();
  void SchedulePaint();
  void FinishIfClosed();
  void PlaceNearOwner(QWidget* owner);
  // A dialog with a drawing area can be enlarged: never below its template's size, opening the
  // first time at OpeningSize, then at the size it last had and maximised when it was (kept in
  // the settings), always fitted to the available area of the screen it opens on.
  void SetUpSize();
  void SaveSize() const;
  QString SizeKey() const;
  QString MaximizedKey() const;
  void PlaceControls();

  TDialog& dialog_;
  std::vector<QWidget*> widgets_;      // by template index
  std::vector<QRect> templatePlaces_;  // their places at the template's size
  QSize templateSize_;
  bool grows_ = false;
  std::set<int> deferred_;   // controls to show once the current action is over
  int dispatching_ = kNoId;  // the list whose own signal is being handled
  bool painting_ = false;
  bool deferredPending_ = false;  // a timer will show the deferred controls
  // Handlers of the dialog under way; the construction counts as one until Run, so that what
  // SetupWindow fills is shown once.
  int handling_ = 1;
  bool paintPending_ = false;
  bool shown_ = false;
  ArrowChoosesRadio* arrowRadios_ = nullptr;  // owned by the view, made for the first radio button
};

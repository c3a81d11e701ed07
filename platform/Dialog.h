#pragma once
// Modal dialogs built from templates, and the control objects through which the program's logic
// reads and changes the controls. The dialog object owns the logic and the state of its controls;
// a backend only shows them and reports what the user does.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Template.h"
#include "platform/Window.h"

class TSurface;

// What one control shows and how it stands.
struct ControlState {
  int id = kNoId;
  ControlKind kind = ControlKind::Text;
  std::string text;
  bool enabled = true;
  bool checked = false;
  std::vector<std::string> items;  // list box entries
  int selection = -1;              // selected entry, or -1
  bool typing = false;             // a text the keys are typing into: shown as an entry box
};

// The editing keys a dialog may answer beside its buttons.
enum class EditKey { Backspace, Delete };

class TDialog;

// The backend's side of a dialog that is on screen.
class DialogView {
 public:
  virtual ~DialogView() = default;
  // The program changed control `id` (text, items, selection, check or enabled state).
  virtual void ControlChanged(int id) = 0;
  // A surface to draw on the drawing control `id`, cleared to its background; null when the
  // backend cannot paint there.
  virtual std::unique_ptr<TSurface> GetSurface(int id);
};

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, const DialogTemplate& dialogTemplate);
  ~TDialog() override;

  const DialogTemplate& Template() const { return template_; }

  // Called by the dialog runner once the controls exist, before the dialog is shown.
  virtual void SetupWindow() {}
  // The confirming and cancelling buttons (ids 1 and 2), on a click; the defaults close with 1
  // and 2.
  virtual void Ok();
  virtual void Cancel();
  // Painting dialogs draw their drawing controls here (the backend calls it when they need it).
  virtual void PaintWindows() {}
  virtual bool Paints() const { return false; }
  // Called by the runner after the dialog is shown and after each paint: the place for work
  // that must not happen inside a paint (a message box a paint would have shown).
  virtual void AfterPaint() {}
  // The user pressed an editing key; dialogs without a text to edit ignore it.
  virtual void OnEditKey(EditKey) {}
  // What the picture on drawing control `id` shows at the point (x, y) of it, in a few lines;
  // empty where it shows nothing to tell.
  virtual std::string ToolTipAt(ControlId /*id*/, int /*x*/, int /*y*/) const { return {}; }

  void CloseWindow(int result);
  bool IsClosed() const { return result_ != 0; }
  int Result() const { return result_; }

  // --- What the user does, reported by a backend or a test script. ---
  // A click on a button, radio button or check box: automatic radio buttons and check boxes
  // change their mark first, then the click is dispatched. Disabled controls ignore it.
  void UserClicked(ControlId id);
  // The user selected entry `index` of list box `id` (a single click).
  void UserSelected(ControlId id, int index);
  // Selects the entry whose text is `text`; false when there is none.
  bool UserSelectedText(ControlId id, std::string_view text);
  // The user closed the dialog with Escape or its system menu: the Cancel command.
  void UserClosed();
  // Dispatches the notification `code` of control `id` through the response table.
  void Dispatch(ControlId id, int code);

  // --- Control state. ---
  ControlState* Item(ControlId id);
  const ControlState* Item(ControlId id) const;
  const std::vector<ControlState>& Controls() const { return controls_; }
  void EnableControl(ControlId id, bool enabled);
  // Marks the text `id` as the one the keys type into (kNoId: none), and no other.
  void SetTypingField(ControlId id);
  // Tells the backend that control `id` changed.
  void Changed(ControlId id);

  void SetView(DialogView* view) { view_ = view; }
  DialogView* View() const { return view_; }
  // A surface on drawing control `id`, or null when no backend paints.
  std::unique_ptr<TSurface> GetSurface(ControlId id);

 protected:
  // A double click on an entry of list `list` acts as a click on button `button`.
  void DoubleClickActsAs(ControlId list, ControlId button) { doubleClicks_[list] = button; }

  // The response table: `handler` answers the notification `code` of `control` (Notify::Any:
  // every notification of it). An entry for a code wins over the control's Any entry.
  template <class D>
  void Respond(ControlId control, Notify code, void (D::*handler)()) {
    D* self = static_cast<D*>(this);
    table_[{control, code}] = [self, handler](const TMessage&) { (self->*handler)(); };
  }
  // The same, for a handler that is not a member (a row of keys registered in a loop).
  void Respond(ControlId control, Notify code, std::function<void()> handler) {
    table_[{control, code}] = [handler = std::move(handler)](const TMessage&) { handler(); };
  }
  // The same, for a handler that reads which notification came.
  template <class D>
  void Respond(ControlId control, Notify code, void (D::*handler)(const TMessage&)) {
    D* self = static_cast<D*>(this);
    table_[{control, code}] = [self, handler](const TMessage& msg) { (self->*handler)(msg); };
  }

 private:
  void CheckRadio(std::size_t index);

  const DialogTemplate& template_;
  std::vector<ControlState> controls_;
  std::map<std::pair<int, Notify>, std::function<void(const TMessage&)>> table_;
  std::map<int, int> doubleClicks_;
  DialogView* view_ = nullptr;
  int result_ = 0;
};

// Control objects: thin handles on a dialog's control state, named after the control's kind.
class TControl {
 public:
  TControl(TDialog* dialog, ControlId id) : dialog_(dialog), id_(id) {}
  int Id() const { return id_; }
  void EnableWindow(bool enabled) { dialog_->EnableControl(id_, enabled); }
  bool IsWindowEnabled() const;

 protected:
  ControlState& S() const;
  void Changed() const { dialog_->Changed(id_); }

 private:
  TDialog* dialog_;
  int id_;
};

class TStatic : public TControl {
 public:
  using TControl::TControl;
  void SetText(std::string_view text);
  std::string GetText() const;
  void Clear() { SetText(""); }
};

class TButton : public TControl {
 public:
  using TControl::TControl;
};

class TRadioButton : public TControl {
 public:
  using TControl::TControl;
  void Check() { SetCheck(true); }
  void Uncheck() { SetCheck(false); }
  void SetCheck(bool checked);
  bool GetCheck() const;
};

class TCheckBox : public TRadioButton {
 public:
  using TRadioButton::TRadioButton;
};

class TListBox : public TControl {
 public:
  using TControl::TControl;
  int AddString(std::string_view text);  // at the end; returns its index
  bool DeleteString(int index);
  void ClearList();
  int GetCount() const;
  std::string GetString(int index) const;  // empty when there is no such entry
  int GetSelIndex() const;                 // -1 when nothing is selected
  void SetSelIndex(int index);
  std::string GetSelString() const;  // empty when nothing is selected
  void SetItems(std::vector<std::string> items);
};

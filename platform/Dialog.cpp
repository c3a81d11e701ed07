/*
 * Keeps a dialog's control states and turns user actions into handler calls. A backend reports an
 * action to one of the User methods, which updates the state where needed; Dispatch then finds the
 * handler in the response table. Changes made through the control objects write the same state and
 * go out through Changed, which tells the view if one is attached. Closing merely records a
 * non-zero result, after which Dispatch ignores further notifications.
 */
#include "platform/Dialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Surface.h"

std::unique_ptr<TSurface> DialogView::GetSurface(int) { return nullptr; }

TDialog::TDialog(TWindow* parent, const DialogTemplate& dialogTemplate)
    : TWindow(parent, dialogTemplate.caption), template_(dialogTemplate) {
  // The states stay parallel to the template's controls, one per entry at the same index;
  // CheckRadio relies on this.
  controls_.reserve(dialogTemplate.controls.size());
  for (const ControlTemplate& control : dialogTemplate.controls) {
    ControlState state;
    state.id = control.id;
    state.kind = control.kind;
    state.text = control.text;
    state.enabled = (control.style & kDisabled) == 0;
    controls_.push_back(std::move(state));
  }
}

TDialog::~TDialog() = default;

void TDialog::Ok() { CloseWindow(IDOK); }
void TDialog::Cancel() { CloseWindow(IDCANCEL); }

// Zero means still open, so the dialog counts as closed only after a non-zero result.
void TDialog::CloseWindow(int result) { result_ = result; }

ControlState* TDialog::Item(ControlId id) {
  if (id == kNoId) return nullptr;
  for (ControlState& control : controls_)
    if (control.id == id) return &control;  // the first control of an id is the one meant
  return nullptr;
}

const ControlState* TDialog::Item(ControlId id) const { return const_cast<TDialog*>(this)->Item(id); }

void TDialog::EnableControl(ControlId id, bool enabled) {
  ControlState* control = Item(id);
  if (control == nullptr || control->enabled == enabled) return;
  control->enabled = enabled;
  Changed(id);
}

void TDialog::SetTypingField(ControlId id) {
  for (ControlState& control : controls_) {
    const bool typing = id != kNoId && control.id == id;
    if (control.typing == typing) continue;
    control.typing = typing;
    Changed(control.id);
  }
}

void TDialog::Changed(ControlId id) {
  if (view_ != nullptr) view_->ControlChanged(id);
}

std::unique_ptr<TSurface> TDialog::GetSurface(ControlId id) {
  return view_ != nullptr ? view_->GetSurface(id) : nullptr;
}

void TDialog::Dispatch(ControlId id, int code) {
  if (IsClosed()) return;
  // A double click mapped to a button goes through UserClicked, so a disabled button ignores it,
  // and the list's own LBN_DBLCLK handler is not called.
  if (const auto button = doubleClicks_.find(id); code == LBN_DBLCLK && button != doubleClicks_.end()) {
    UserClicked(button->second);
    return;
  }
  const TMessage msg{id, code};
  // The exact entry is tried first, then the Any entry. The defaults below apply only when neither
  // exists, so a dialog that registers its own IDOK click handler must call Ok or CloseWindow
  // itself.
  auto handler = table_.find({id, static_cast<Notify>(code)});
  if (handler == table_.end()) handler = table_.find({id, Notify::Any});
  if (handler != table_.end()) {
    handler->second(msg);
  } else if (id == IDOK && code == BN_CLICKED) {
    Ok();
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    Cancel();
  }
}

void TDialog::CheckRadio(std::size_t index) {
  // The group runs from the nearest control at or before `index` that starts a group to the
  // control before the next one that does.
  const auto& controls = template_.controls;
  // With groups starting at 0 and 3 among five controls, index 4 gives first = 3 and last = 5, so
  // a mark in controls 0 to 2 is left alone.
  std::size_t first = index;
  while (first > 0 && (controls[first].style & kGroup) == 0) --first;
  std::size_t last = index + 1;
  while (last < controls.size() && (controls[last].style & kGroup) == 0) ++last;
  for (std::size_t i = first; i < last; ++i) {
    if (controls_[i].kind != ControlKind::RadioButton) continue;
    const bool mark = (i == index);
    if (controls_[i].checked != mark) {
      controls_[i].checked = mark;
      Changed(controls_[i].id);
    }
  }
}

// An id without a control still reaches Dispatch, so IDOK and IDCANCEL work in a dialog that has
// no such button.
void TDialog::UserClicked(ControlId id) {
  ControlState* control = Item(id);
  if (control != nullptr && !control->enabled) return;
  if (control != nullptr && control->kind == ControlKind::RadioButton) {
    // Item returns a pointer into controls_, so the difference is the control's index.
    CheckRadio(static_cast<std::size_t>(control - controls_.data()));
  } else if (control != nullptr && control->kind == ControlKind::CheckBox) {
    control->checked = !control->checked;
    Changed(id);
  }
  Dispatch(id, BN_CLICKED);
}

void TDialog::UserSelected(ControlId id, int index) {
  ControlState* control = Item(id);
  if (control == nullptr || control->kind != ControlKind::ListBox) return;
  if (index < -1 || index >= static_cast<int>(control->items.size())) return;
  // Selecting the same entry again does not notify the view, but the handler still runs. An index
  // of -1 clears the selection.
  if (control->selection != index) {
    control->selection = index;
    Changed(id);
  }
  Dispatch(id, LBN_SELCHANGE);
}

bool TDialog::UserSelectedText(ControlId id, std::string_view text) {
  const ControlState* control = Item(id);
  if (control == nullptr) return false;
  for (std::size_t i = 0; i < control->items.size(); ++i) {
    if (control->items[i] == text) {
      UserSelected(id, static_cast<int>(i));
      return true;
    }
  }
  return false;
}

// Goes to Dispatch directly, so a disabled cancel button does not block it.
void TDialog::UserClosed() { Dispatch(IDCANCEL, BN_CLICKED); }

// --- Control objects. ---

ControlState& TControl::S() const {
  // The state is looked up on each use, so a handle keeps no pointer into the dialog's vector.
  ControlState* control = dialog_->Item(id_);
  if (control == nullptr) {
    // A control object for an id its template lacks is a programming error.
    std::fprintf(stderr, "dialog %s has no control %d\n", dialog_->Template().name.c_str(), id_);
    std::abort();
  }
  return *control;
}

bool TControl::IsWindowEnabled() const { return S().enabled; }

void TStatic::SetText(std::string_view text) {
  if (S().text == text) return;
  S().text = std::string(text);
  Changed();
}

std::string TStatic::GetText() const { return S().text; }

void TRadioButton::SetCheck(bool checked) {
  if (S().checked == checked) return;
  S().checked = checked;
  Changed();
}

bool TRadioButton::GetCheck() const { return S().checked; }

int TListBox::AddString(std::string_view text) {
  S().items.emplace_back(text);
  Changed();
  return static_cast<int>(S().items.size()) - 1;
}

bool TListBox::DeleteString(int index) {
  auto& items = S().items;
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  items.erase(items.begin() + index);
  // The selection follows its entry: with entry 3 selected, deleting entry 1 moves it to 2,
  // deleting entry 3 clears it, and deleting entry 5 leaves it.
  int& selection = S().selection;
  if (selection == index)
    selection = -1;
  else if (selection > index)
    --selection;
  Changed();
  return true;
}

void TListBox::ClearList() {
  S().items.clear();
  S().selection = -1;
  Changed();
}

int TListBox::GetCount() const { return static_cast<int>(S().items.size()); }

std::string TListBox::GetString(int index) const {
  const auto& items = S().items;
  if (index < 0 || index >= static_cast<int>(items.size())) return {};
  return items[static_cast<std::size_t>(index)];
}

int TListBox::GetSelIndex() const { return S().selection; }

void TListBox::SetSelIndex(int index) {
  // An index out of range clears the selection. Unlike UserSelected, this dispatches no
  // LBN_SELCHANGE, so a caller that needs the handler's work must start it itself.
  if (index < -1 || index >= GetCount()) index = -1;
  S().selection = index;
  Changed();
}

std::string TListBox::GetSelString() const { return GetString(S().selection); }

void TListBox::SetItems(std::vector<std::string> items) {
  S().items = std::move(items);
  // The old index would point at an unrelated entry of the new list.
  S().selection = -1;
  Changed();
}

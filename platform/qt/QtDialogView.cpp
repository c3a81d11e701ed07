#include "platform/qt/QtDialogView.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/Surface.h"
#include "platform/qt/ArrowChoosesRadio.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/GrowingLayout.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtDrawingArea.h"
#include "platform/qt/QtSurfaces.h"

// The order matters: SetUpSize needs templateSize_ and PlaceNearOwner needs the final size. The
// view is registered last, when every control has its widget, because ControlChanged and
// GetSurface index widgets_.
QtDialogView::QtDialogView(TDialog& dialog, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      dialog_(dialog) {
  setWindowTitle(QString::fromStdString(dialog.Template().caption));
  setFont(UiFont());
  templateSize_ = DialogClientSize(BaseUnitsOf(LayoutFont()), dialog.Template());
  BuildControls();
  SetUpSize();
  SetUpDefaultButton();
  AddEditKeys();
  PlaceNearOwner(owner);
  dialog_.SetView(this);
}

// The dialog object is held by reference and can outlive the window, so it must not keep a pointer
// to it.
QtDialogView::~QtDialogView() { dialog_.SetView(nullptr); }

void QtDialogView::BuildControls() {
  const DialogBaseUnits units = BaseUnitsOf(LayoutFont());
  const auto& controls = dialog_.Template().controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QWidget* widget = MakeControlWidget(controls[i], this, IndexOf(controls[i].id) == static_cast<int>(i));
    if (auto* area = qobject_cast<QtDrawingArea*>(widget)) {
      const int id = controls[i].id;
      area->SetToolTips(
          [this, id](QPoint at) { return QString::fromStdString(dialog_.ToolTipAt(id, at.x(), at.y())); });
    }
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
      if (arrowRadios_ == nullptr) arrowRadios_ = new ArrowChoosesRadio(this);
      arrowRadios_->Watch(radio);
    }
    templatePlaces_.push_back(ControlRect(units, controls[i]));
    widget->setGeometry(templatePlaces_.back());
    widgets_.push_back(widget);
    Connect(i, widget);
    ShowControl(i);
  }
  // Shaded frames stand behind every other control.
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i].kind == ControlKind::ShadedFrame) widgets_[i]->lower();
}

namespace {

// A picture dialog opens the first time at this multiple of its template's size, where the labels
// of its pictures have room: the price levels, the day numbers and the series' names. The
// template's size stays its smallest, and at that size the picture is what it always was.
constexpr double kOpeningWidth = 2.0;
constexpr double kOpeningHeight = 1.5;

QSettings Settings() { return QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")); }

// The screen a window owned by `owner` opens on.
const QScreen* ScreenFor(const QWidget* owner) {
  if (owner != nullptr && owner->screen() != nullptr) return owner->screen();
  return QGuiApplication::primaryScreen();
}

// The room a window's frame takes beside its client area, as the owner's frame shows it (a
// window not yet shown has no frame to measure).
QSize FrameRoom(const QWidget* owner) {
  if (owner == nullptr || !owner->isWindow() || !owner->isVisible()) return {};
  return (owner->frameGeometry().size() - owner->geometry().size()).expandedTo(QSize(0, 0));
}

}  // namespace

QSize FittedWindowSize(QSize wanted, QSize smallest, QRect available, QSize frame) {
  const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
  return wanted.expandedTo(smallest).boundedTo(room).expandedTo(smallest);
}

QSize OpeningSize(QSize templateSize) {
  return QSize(static_cast<int>(templateSize.width() * kOpeningWidth),
               static_cast<int>(templateSize.height() * kOpeningHeight));
}

void QtDialogView::SetUpSize() {
  const auto& controls = dialog_.Template().controls;
  grows_ = std::any_of(controls.begin(), controls.end(),
                       [](const ControlTemplate& c) { return c.kind == ControlKind::DrawingArea; });
  setSizeGripEnabled(false);
  if (!grows_) {
    setFixedSize(templateSize_);
    return;
  }
  setMinimumSize(templateSize_);
  const QSettings settings = Settings();
  const QSize saved = settings.value(SizeKey()).toSize();
  const QWidget* owner = parentWidget();
  const QScreen* screen = ScreenFor(owner);
  const QSize wanted = saved.isValid() ? saved : OpeningSize(templateSize_);
  resize(screen != nullptr ? FittedWindowSize(wanted, templateSize_, screen->availableGeometry(), FrameRoom(owner))
                           : wanted.expandedTo(templateSize_));
  if (settings.value(MaximizedKey()).toBool()) setWindowState(windowState() | Qt::WindowMaximized);
}

// The caption is the key, so dialogs with the same caption share one saved size.
QString QtDialogView::SizeKey() const {
  return QStringLiteral("dialogs/%1/size").arg(QString::fromStdString(dialog_.Template().caption));
}

QString QtDialogView::MaximizedKey() const {
  return QStringLiteral("dialogs/%1/maximized").arg(QString::fromStdString(dialog_.Template().caption));
}

void QtDialogView::SaveSize() const {
  if (!grows_) return;
  QSettings settings = Settings();
  // A maximised window keeps the size it had before, for when it is no longer maximised.
  const bool maximized = isMaximized();
  settings.setValue(MaximizedKey(), maximized);
  if (!maximized)
    settings.setValue(SizeKey(), size());
  else if (normalGeometry().isValid())
    settings.setValue(SizeKey(), normalGeometry().size());
}

// Places are computed from the template's rectangles and not from the current ones, so rounding
// does not add up over many resizes.
void QtDialogView::PlaceControls() {
  std::vector<GrowingControl> controls;
  for (std::size_t i = 0; i < widgets_.size(); ++i)
    controls.push_back({templatePlaces_[i], dialog_.Template().controls[i].kind == ControlKind::DrawingArea});
  const std::vector<QRect> places = GrowingPlaces(controls, templateSize_, size());
  for (std::size_t i = 0; i < widgets_.size(); ++i) widgets_[i]->setGeometry(places[i]);
}

// Controls are placed even before the window is shown, but a repaint is requested only afterwards;
// AfterShown does the first paint.
void QtDialogView::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!grows_) return;
  PlaceControls();
  // The pictures are painted afresh at their new size.
  if (shown_ && dialog_.Paints() && !dialog_.IsClosed()) SchedulePaint();
}

void QtDialogView::SetUpDefaultButton() {
  const auto& controls = dialog_.Template().controls;
  const bool named = std::any_of(controls.begin(), controls.end(),
                                 [](const ControlTemplate& c) { return c.kind == ControlKind::DefPushButton; });
  if (!named) return;  // Enter presses the focused button
  // Push buttons in a QDialog are auto-default, so a focused one would take Enter from the default
  // button. Here only the named default keeps that property.
  for (QWidget* widget : widgets_)
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setAutoDefault(button->isDefault());
}

void QtDialogView::AddEditKeys() {
  for (auto [sequence, key] : {std::pair{QKeySequence(Qt::Key_Backspace), EditKey::Backspace},
                               std::pair{QKeySequence(Qt::Key_Delete), EditKey::Delete}}) {
    auto* shortcut = new QShortcut(sequence, this);
    // `key = key` makes a copy under its own name, because a C++17 lambda cannot capture a
    // structured binding directly.
    connect(shortcut, &QShortcut::activated, this, [this, key = key] {
      if (dialog_.IsClosed()) return;
      dialog_.OnEditKey(key);
      FinishIfClosed();
    });
  }
}

QWidget* QtDialogView::FirstFocus() const {
  const auto& controls = dialog_.Template().controls;
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (dialog_.Controls()[i].enabled && controls[i].id != IDCANCEL && widgets_[i]->focusPolicy() != Qt::NoFocus &&
        !widgets_[i]->isHidden())
      return widgets_[i];
  return nullptr;
}

// Finds where focus goes when the control at `index` is disabled: first the next usable button,
// then any usable control, wrapping round. With 5 controls and index 3 the order is 4, 0, 1, 2;
// the control itself is not tried, and null means no other can take focus.
QWidget* QtDialogView::FocusAfter(std::size_t index) const {
  const auto& controls = dialog_.Template().controls;
  const auto& states = dialog_.Controls();
  const std::size_t count = controls.size();
  auto candidate = [&](std::size_t i, bool buttonsOnly) {
    const ControlKind kind = controls[i].kind;
    const bool button = kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
    return states[i].enabled && controls[i].id != IDCANCEL && (button || !buttonsOnly) &&
           widgets_[i]->focusPolicy() != Qt::NoFocus && !widgets_[i]->isHidden();
  };
  for (bool buttonsOnly : {true, false})
    for (std::size_t step = 1; step < count; ++step) {
      const std::size_t i = (index + step) % count;
      if (candidate(i, buttonsOnly)) return widgets_[i];
    }
  return nullptr;
}

// The template's position is relative to the owner's client area, as the old layouts had it;
// the dialog is kept on the owner's screen.
void QtDialogView::PlaceNearOwner(QWidget* owner) {
  if (owner == nullptr) return;
  QWidget* client = owner;
  if (auto* main = qobject_cast<QMainWindow*>(owner); main != nullptr && main->centralWidget() != nullptr)
    client = main->centralWidget();
  const DialogBaseUnits units = BaseUnitsOf(LayoutFont());
  QPoint position =
      client->mapToGlobal(QPoint(DialogX(units, dialog_.Template().x), DialogY(units, dialog_.Template().y)));
  if (const QScreen* screen = owner->screen(); screen != nullptr) {
    const QRect area = screen->availableGeometry();
    const QSize frame = FrameRoom(owner);
    position.setX(std::max(area.left(), std::min(position.x(), area.right() + 1 - width() - frame.width())));
    position.setY(std::max(area.top(), std::min(position.y(), area.bottom() + 1 - height() - frame.height())));
  }
  move(position);
}

void QtDialogView::Connect(std::size_t index, QWidget* widget) {
  const ControlTemplate& control = dialog_.Template().controls[index];
  const int id = control.id;
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
      // `clicked` reports user clicks and not setChecked, so showing a state does not come back as
      // an action.
      connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
              [this, index, id] { Dispatch(index, [this, id] { dialog_.UserClicked(id); }); });
      break;
    case ControlKind::ListBox: {
      auto* list = static_cast<QListWidget*>(widget);
      connect(list, &QListWidget::currentRowChanged, this,
              [this, index, id](int row) { Dispatch(index, [this, id, row] { dialog_.UserSelected(id, row); }); });
      connect(list, &QListWidget::itemDoubleClicked, this,
              [this, index, id] { Dispatch(index, [this, id] { dialog_.Dispatch(id, LBN_DBLCLK); }); });
      break;
    }
    default:
      break;
  }
}

template <class Action>
void QtDialogView::Dispatch(std::size_t index, Action action) {
  if (dialog_.IsClosed()) return;
  const ControlKind kind = dialog_.Template().controls[index].kind;
  const int id = dialog_.Template().controls[index].id;
  // A list must not be rebuilt inside its own signal: its changes are shown right after.
  const int outer = dispatching_;
  if (kind == ControlKind::ListBox) dispatching_ = id;
  ++handling_;
  action();
  --handling_;
  dispatching_ = outer;
  // The widget may have changed itself (a click toggles a check box): show the dialog's state.
  if (kind == ControlKind::ListBox)
    deferred_.insert(id);
  else
    ShowControl(index);
  if (handling_ == 0) ShowDeferred(kind == ControlKind::ListBox ? id : kNoId);
  if (dialog_.Paints()) SchedulePaint();
  FinishIfClosed();
}

int QtDialogView::IndexOf(int id) const {
  const auto& controls = dialog_.Template().controls;
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i].id == id) return static_cast<int>(i);
  return -1;
}

void QtDialogView::ShowControl(std::size_t index) {
  const ControlState& state = dialog_.Controls()[index];
  QWidget* widget = widgets_[index];
  // The next focus is chosen before the widget is disabled, because Qt moves focus away from a
  // disabled widget by itself and the test would then fail.
  QWidget* next = !state.enabled && widget->isEnabled() && focusWidget() == widget ? FocusAfter(index) : nullptr;
  ShowControlState(widget, dialog_.Template().controls[index], state);
  if (next != nullptr) next->setFocus(Qt::TabFocusReason);
}

void QtDialogView::ControlChanged(int id) {
  const int index = IndexOf(id);
  if (index < 0) return;
  // A list changed by a handler is shown once the handler is over, whatever the handler did to
  // it: a fill of n names one by one costs n insertions, not n²/2.
  const bool list = dialog_.Template().controls[static_cast<std::size_t>(index)].kind == ControlKind::ListBox;
  if (painting_ || id == dispatching_ || (list && handling_ > 0)) {
    deferred_.insert(id);
    return;
  }
  ShowControl(static_cast<std::size_t>(index));
}

// `heldBack`, the list whose own signal is being answered, is shown from the event loop.
void QtDialogView::ShowDeferred(int heldBack) {
  std::set<int> ids = std::move(deferred_);
  deferred_.clear();
  if (ids.erase(heldBack) > 0) {
    deferred_.insert(heldBack);
    ScheduleDeferred();
  }
  for (int id : ids) ControlChanged(id);
}

void QtDialogView::ScheduleDeferred() {
  if (deferredPending_) return;
  deferredPending_ = true;
  QTimer::singleShot(0, this, [this] {
    deferredPending_ = false;
    ShowDeferred();
  });
}

// Null for an unknown id or a control that is not a drawing area.
std::unique_ptr<TSurface> QtDialogView::GetSurface(int id) {
  const int index = IndexOf(id);
  if (index < 0) return nullptr;
  auto* area = qobject_cast<QtDrawingArea*>(widgets_[static_cast<std::size_t>(index)]);
  if (area == nullptr) return nullptr;
  return MakeImageSurface(area->BeginPicture());
}

int QtDialogView::Run() {
  --handling_;     // SetupWindow is over
  ShowDeferred();  // what it put in the lists, once, before the first frame
  const int code = exec();
  SaveSize();
  if (dialog_.IsClosed()) return dialog_.Result();
  // Closed from outside (the program is ending): as the close command would end it.
  return code == IDOK ? IDOK : IDCANCEL;
}

// Escape and the window's close button arrive here. The base class is not called: the dialog
// object decides, and the window stays open unless it is closed afterwards.
void QtDialogView::reject() {
  if (dialog_.IsClosed()) return;
  dialog_.UserClosed();
  FinishIfClosed();
}

void QtDialogView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown more than once, but the first focus and first paint are set up a single
  // time.
  if (shown_) return;
  shown_ = true;
  QTimer::singleShot(0, this, &QtDialogView::AfterShown);
}

void QtDialogView::AfterShown() {
  if (dialog_.IsClosed()) return;
  // The first focus is the same on every run, whenever the window manager activates the window:
  // the first enabled control in tab order that is not Cancel.
  if (QWidget* first = FirstFocus()) first->setFocus(Qt::TabFocusReason);
  if (dialog_.Paints())
    Paint();
  else
    dialog_.AfterPaint();
  FinishIfClosed();
}

// Painting happens here, never inside a widget's paint event; texts the painting sets are
// shown after it, and what the dialog does after a paint runs once the pictures are on screen.
void QtDialogView::Paint() {
  painting_ = true;
  dialog_.PaintWindows();
  painting_ = false;
  for (QWidget* widget : widgets_)
    if (auto* area = qobject_cast<QtDrawingArea*>(widget)) area->update();
  ShowDeferred();
  dialog_.AfterPaint();
  FinishIfClosed();
}

// Several requests before the event loop runs end in one paint. The flag is cleared before Paint,
// so a request made during painting schedules another.
void QtDialogView::SchedulePaint() {
  if (paintPending_) return;
  paintPending_ = true;
  QTimer::singleShot(0, this, [this] {
    paintPending_ = false;
    if (!dialog_.IsClosed()) Paint();
  });
}

void QtDialogView::FinishIfClosed() {
  // done() hides the window, so the visibility test makes later calls do nothing.
  if (dialog_.IsClosed() && isVisible()) done(dialog_.Result());
}

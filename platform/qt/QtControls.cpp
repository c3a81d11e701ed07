#include "platform/qt/QtControls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>

#include "platform/Dialog.h"
#include "platform/qt/QtDrawingArea.h"
#include "platform/qt/QtIcons.h"

namespace {

const char* const kControlId = "controlId";

Qt::Alignment TextAlignment(unsigned style) {
  if (style & kAlignCenter) return Qt::AlignHCenter | Qt::AlignTop;
  if (style & kAlignRight) return Qt::AlignRight | Qt::AlignTop;
  return Qt::AlignLeft | Qt::AlignTop;
}

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

QWidget* MakeLabel(const ControlTemplate& control, QWidget* parent) {
  auto* label = new QLabel(parent);
  // Texts are shown as they are: a file name is never taken for markup or a mnemonic.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(TextAlignment(control.style));
  // A box of two lines or more wraps its words; a one-line box shows one line.
  label->setWordWrap(control.cy >= 16);
  return label;
}

QWidget* MakeShadedFrame(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setLineWidth(1);
  frame->setAutoFillBackground(true);
  QPalette palette = frame->palette();
  palette.setColor(QPalette::Window, QColor(208, 208, 208));
  frame->setPalette(palette);
  return frame;
}

QWidget* MakeList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A name wider than the list is never cut: the list scrolls sideways, and the entry's tool tip
  // holds the name whole.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setTextElideMode(Qt::ElideNone);
  list->setUniformItemSizes(true);
  return list;
}

QWidget* MakeIcon(const ControlTemplate& control, QWidget* parent) {
  auto* icon = new QLabel(parent);
  // Icons keep their own size whatever the box of the template; 32 pixels, as a desktop shows them.
  icon->setPixmap(ProgramIconPixmap(control.text, 32));
  icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return icon;
}

// A keypad key ("0" to "9", ".") is also pressed by its key on the keyboard.
void AddKeypadKey(const ControlTemplate& control, QPushButton* button) {
  const std::string& text = control.text;
  if (text.size() != 1 || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return;
  auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(text.c_str())), button);
  QObject::connect(shortcut, &QShortcut::activated, button, [button] {
    if (button->isEnabled()) button->click();  // at once: a fast typist presses again before an animated click ends
  });
}

QWidget* MakeWidget(const ControlTemplate& control, QWidget* parent) {
  switch (control.kind) {
    case ControlKind::Text:
      return MakeLabel(control, parent);
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* button = new QPushButton(parent);
      button->setDefault(control.kind == ControlKind::DefPushButton);
      AddKeypadKey(control, button);
      return button;
    }
    case ControlKind::ListBox:
      return MakeList(parent);
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(parent);
      radio->setAutoExclusive(false);  // the dialog object keeps its group's marks
      return radio;
    }
    case ControlKind::CheckBox:
      return new QCheckBox(parent);
    case ControlKind::ShadedFrame:
      return MakeShadedFrame(parent);
    case ControlKind::DrawingArea:
      return new QtDrawingArea(parent);
    case ControlKind::Icon:
      return MakeIcon(control, parent);
  }
  return new QWidget(parent);
}

// Whether the entries of `list` from `from` on are `items` from `first` on.
bool ShowsFrom(const QListWidget* list, int from, const std::vector<std::string>& items, std::size_t first) {
  if (list->count() - from != static_cast<int>(items.size() - first)) return false;
  for (int i = from; i < list->count(); ++i)
    if (list->item(i)->text() != ToQt(items[first++])) return false;
  return true;
}

// The widget is brought to the state in proportion to what changed: entries that are already
// shown stay, one entry taken out is taken out, new ones at the end are appended, and a list is
// built again only from where it differs. So a list of thousands of names filled one name at a
// time costs one insertion per name.
void ShowListItems(QListWidget* list, const std::vector<std::string>& items) {
  const int wanted = static_cast<int>(items.size());
  int same = 0;
  while (same < list->count() && same < wanted && list->item(same)->text() == ToQt(items[same])) ++same;
  if (list->count() == wanted + 1 && ShowsFrom(list, same + 1, items, static_cast<std::size_t>(same))) {
    delete list->takeItem(same);
    return;
  }
  if (same < list->count()) {
    if (same == 0) {
      list->clear();
    } else {
      while (list->count() > same) delete list->takeItem(list->count() - 1);
    }
  }
  for (int i = list->count(); i < wanted; ++i) {
    auto* item = new QListWidgetItem(ToQt(items[i]));
    item->setToolTip(item->text());
    list->addItem(item);
  }
}

void ShowListState(QListWidget* list, const ControlState& state) {
  ShowListItems(list, state.items);
  if (state.selection < 0) {
    list->clearSelection();
    list->setCurrentRow(-1);
  } else if (list->currentRow() != state.selection || !list->item(state.selection)->isSelected()) {
    list->setCurrentRow(state.selection, QItemSelectionModel::ClearAndSelect);
  }
}

// A one-line text too long for its box is shortened in the middle, where a path has the least
// to tell, and shown whole as the tool tip. The dialog object keeps the whole text.
void ShowLabelText(QLabel* label, const QString& text) {
  const QFontMetrics metrics(label->font());
  if (label->wordWrap() || metrics.horizontalAdvance(text) <= label->width()) {
    label->setText(text);
    label->setToolTip(QString());
    return;
  }
  label->setText(metrics.elidedText(text, Qt::ElideMiddle, label->width()));
  label->setToolTip(text);
}

// The text the keys type into stands in an entry box, as a line edit would show it.
void ShowTyping(QLabel* label, bool typing) {
  if ((label->frameStyle() != QFrame::NoFrame) == typing) return;
  label->setFrameStyle(typing ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
  label->setBackgroundRole(typing ? QPalette::Base : QPalette::Window);
  label->setAutoFillBackground(typing);
  label->setContentsMargins(typing ? 1 : 0, 0, typing ? 1 : 0, 0);
}

}  // namespace

QWidget* MakeControlWidget(const ControlTemplate& control, QWidget* parent, bool addressed) {
  QWidget* widget = MakeWidget(control, parent);
  const int id = addressed ? control.id : kNoId;
  widget->setProperty(kControlId, id);
  if (id != kNoId) widget->setObjectName(QStringLiteral("control_%1").arg(id));
  return widget;
}

int ControlIdOf(const QWidget* widget) {
  const QVariant id = widget->property(kControlId);
  return id.isValid() ? id.toInt() : kNoId;
}

void ShowControlState(QWidget* widget, const ControlTemplate& control, const ControlState& state) {
  const QSignalBlocker blocker(widget);
  widget->setEnabled(state.enabled);
  switch (control.kind) {
    case ControlKind::Text: {
      auto* label = static_cast<QLabel*>(widget);
      ShowTyping(label, state.typing);
      ShowLabelText(label, ToQt(state.text));
      break;
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
      static_cast<QPushButton*>(widget)->setText(ToQt(state.text));
      break;
    case ControlKind::RadioButton:
    case ControlKind::CheckBox: {
      auto* button = static_cast<QAbstractButton*>(widget);
      button->setText(ToQt(state.text));
      button->setChecked(state.checked);
      break;
    }
    case ControlKind::ListBox:
      ShowListState(static_cast<QListWidget*>(widget), state);
      break;
    case ControlKind::ShadedFrame:
    case ControlKind::DrawingArea:
    case ControlKind::Icon:
      break;
  }
}

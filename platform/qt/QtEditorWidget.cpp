#include "platform/qt/QtEditorWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeySequence>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "platform/EditWindow.h"

namespace {

// The platform's standard keys of the editor's commands.
QKeySequence StandardKeys(int id) {
  switch (id) {
    case CM_FILENEW:
      return QKeySequence::New;
    case CM_FILEOPEN:
      return QKeySequence::Open;
    case CM_FILESAVE:
      return QKeySequence::Save;
    case CM_FILESAVEAS:
      return QKeySequence::SaveAs;
    case CM_EDITUNDO:
      return QKeySequence::Undo;
    case CM_EDITCUT:
      return QKeySequence::Cut;
    case CM_EDITCOPY:
      return QKeySequence::Copy;
    case CM_EDITPASTE:
      return QKeySequence::Paste;
    case CM_EDITFIND:
      return QKeySequence::Find;
    case CM_EDITREPLACE:
      return QKeySequence::Replace;
    case CM_EDITFINDNEXT:
      return QKeySequence::FindNext;
    default:
      return {};
  }
}

}  // namespace

QtEditorWidget::QtEditorWidget(TFileWindow& window, QWidget* owner)
    : QMainWindow(owner, Qt::Window), window_(&window), editor_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("FileEditor"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // the file window decides when it goes
  editor_->setObjectName(QStringLiteral("text"));
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);  // a market file is a table of lines
  editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setCentralWidget(editor_);
  if (const TMenu* menu = window.GetMenu()) {
    for (const MenuItem& popup : menu->Template().popups)
      AddItems(menuBar()->addMenu(QString::fromStdString(popup.text)), popup.popup);
  }
  resize(560, 420);
}

QtEditorWidget::~QtEditorWidget() {
  // Destroyed with its owner before it was closed: the file window goes with it.
  dying_ = true;
  if (TFileWindow* window = window_) {
    window_ = nullptr;
    window->WindowDestroyed();
  }
}

void QtEditorWidget::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromStdString(item.text));
    action->setObjectName(QStringLiteral("menu_%1").arg(item.id));
    action->setShortcut(StandardKeys(item.id));
    const int id = item.id;
    // The command may close the window: nothing of this widget is touched after it.
    connect(action, &QAction::triggered, this, [this, id] {
      if (window_ != nullptr) window_->Command(id);
    });
    actions_[id] = action;
  }
}

QAction* QtEditorWidget::MenuAction(int id) const {
  const auto found = actions_.find(id);
  return found != actions_.end() ? found->second : nullptr;
}

void QtEditorWidget::closeEvent(QCloseEvent* event) {
  if (window_ == nullptr || window_->CloseWindow())
    event->accept();
  else
    event->ignore();
}

#include "platform/qt/QtMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include "platform/Application.h"
#include "platform/qt/QtIcons.h"

QtMainWindow::QtMainWindow(TFrameWindow& frame) : frame_(frame) {
  WindowClass windowClass;
  frame_.GetWindowClass(windowClass);
  setObjectName(QString::fromStdString(windowClass.className));
  setWindowTitle(QString::fromStdString(frame_.Title()));
  const QIcon icon = ProgramIcon(windowClass.icon);
  if (!icon.isNull()) {
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
  }

  // The client area draws nothing of its own: the class background fills it.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setAutoFillBackground(true);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window,
                   QColor(windowClass.backgroundRed, windowClass.backgroundGreen, windowClass.backgroundBlue));
  client->setPalette(palette);
  setCentralWidget(client);

  if (TMenu* menu = frame_.GetMenu()) {
    BuildMenu(menu->Template());
    menu->SetObserver([this](int id, bool enabled) {
      if (QAction* action = MenuAction(id)) action->setEnabled(enabled);
    });
  }
  resize(640, 480);
}

QtMainWindow::~QtMainWindow() {
  if (TMenu* menu = frame_.GetMenu()) menu->SetObserver({});
}

void QtMainWindow::BuildMenu(const MenuTemplate& menu) {
  for (const MenuItem& popup : menu.popups) {
    QMenu* bar = menuBar()->addMenu(QString::fromStdString(popup.text));
    AddItems(bar, popup.popup);
  }
}

void QtMainWindow::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
  const TMenu* state = frame_.GetMenu();
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (!item.popup.empty()) {
      AddItems(menu->addMenu(QString::fromStdString(item.text)), item.popup);
    } else {
      QAction* action = menu->addAction(QString::fromStdString(item.text));
      action->setObjectName(QStringLiteral("menu_%1").arg(item.id));
      action->setData(item.id);
      // A grayed item's action is disabled, and so is its shortcut.
      if (!item.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
      action->setEnabled(state->IsEnabled(item.id));
      const int id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { frame_.Command(id); });
      actions_[item.id] = action;
    }
  }
}

QAction* QtMainWindow::MenuAction(int id) const {
  const auto found = actions_.find(id);
  return found != actions_.end() ? found->second : nullptr;
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
  if (frame_.CanClose())
    event->accept();
  else
    event->ignore();
}

/*
 * Shows a frame window as a Qt main window: title, icon, background, menu and status fields are
 * read from the frame, while menu actions and the close button go back to it. Later changes come
 * through two observers, one for the enabled state of menu items and one for the status, set in
 * the constructor and removed in the destructor. The frame must therefore outlive this window.
 * Size and position are kept in the settings from one run to the next.
 */
#include "platform/qt/QtMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>

#include "platform/Application.h"
#include "platform/qt/ElidedLabel.h"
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
  auto* client = client_ = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setAutoFillBackground(true);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window,
                   QColor(windowClass.backgroundRed, windowClass.backgroundGreen, windowClass.backgroundBlue));
  client->setPalette(palette);
  setCentralWidget(client);

  if (TMenu* menu = frame_.GetMenu()) {
    BuildMenu(menu->Template());
    // Built first, observed second: the observer finds actions by id and ignores ids that have
    // none.
    menu->SetObserver([this](int id, bool enabled) {
      if (QAction* action = MenuAction(id)) action->setEnabled(enabled);
    });
  }
  frame_.SetStatusObserver([this](const std::vector<std::string>& fields) { ShowStatus(fields); });
  // The observer hears only of later changes, so the present status is shown by hand.
  ShowStatus(frame_.Status());
  resize(640, 480);
  // Comes after the default size, so that a stored geometry wins over it.
  RestoreGeometry();
}

QtMainWindow::~QtMainWindow() {
  // Both observers hold a pointer to this window and must not be called once it is gone.
  frame_.SetStatusObserver({});
  if (TMenu* menu = frame_.GetMenu()) menu->SetObserver({});
}

void QtMainWindow::ShowStatus(const std::vector<std::string>& fields) {
  // One label per field, made as the fields first arrive; a field's name is its place.
  for (std::size_t i = statusFields_.size(); i < fields.size(); ++i) {
    // The first field, the data directory, is shortened in the middle, where a path has the least
    // to tell; the counts and the step keep their beginnings.
    auto* label = new ElidedLabel(i == 0 ? Qt::ElideMiddle : Qt::ElideRight, statusBar());
    label->setObjectName(QStringLiteral("status_%1").arg(i));
    statusBar()->addWidget(label, i == 0 ? 1 : 0);
    statusFields_.push_back(label);
  }
  // Labels are never removed: with three labels and two fields the third is blanked, not left with
  // its old text.
  for (std::size_t i = 0; i < statusFields_.size(); ++i)
    statusFields_[i]->SetFullText(i < fields.size() ? QString::fromStdString(fields[i]) : QString());
}

QStringList QtMainWindow::StatusTexts() const {
  QStringList texts;
  for (const ElidedLabel* label : statusFields_) texts << label->FullText();
  return texts;
}

namespace {
const char kGeometryKey[] = "mainWindow/geometry";
}

void QtMainWindow::RestoreGeometry() {
  const QSettings settings(QStringLiteral("orvant"), QStringLiteral("ORVANT"));
  const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
  // Nothing stored, as on a first run, leaves the default size.
  if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void QtMainWindow::SaveGeometry() const {
  QSettings settings(QStringLiteral("orvant"), QStringLiteral("ORVANT"));
  settings.setValue(kGeometryKey, saveGeometry());
}

void QtMainWindow::BuildMenu(const MenuTemplate& menu) {
  for (const MenuItem& popup : menu.popups) {
    QMenu* bar = menuBar()->addMenu(QString::fromStdString(popup.text));
    AddItems(bar, popup.popup);
  }
}

void QtMainWindow::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
  // Not null here: the constructor builds the menu only when the frame has one.
  const TMenu* state = frame_.GetMenu();
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (!item.popup.empty()) {
      // An item with a popup is a submenu, filled by the same method to any depth; it gets no
      // action in the map.
      AddItems(menu->addMenu(QString::fromStdString(item.text)), item.popup);
    } else {
      QAction* action = menu->addAction(QString::fromStdString(item.text));
      action->setObjectName(QStringLiteral("menu_%1").arg(item.id));
      action->setData(item.id);
      // A grayed item's action is disabled, and so is its shortcut.
      if (!item.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
      // Sets the starting state only; the menu's observer keeps it up to date from then on.
      action->setEnabled(state->IsEnabled(item.id));
      const int id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
      actions_[item.id] = action;
    }
  }
}

void QtMainWindow::RunCommand(int id) {
  frame_.Command(id);
  // Sent once the command has returned, so listeners see its effects.
  emit CommandRun(id);
}

QMenu* QtMainWindow::Popup(const QString& text) const {
  // Compares the whole text, including any "&" that marks the access key.
  for (QAction* action : menuBar()->actions())
    if (action->text() == text) return action->menu();
  return nullptr;
}

QAction* QtMainWindow::MenuAction(int id) const {
  const auto found = actions_.find(id);
  return found != actions_.end() ? found->second : nullptr;
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
  // The frame may refuse, and then nothing is announced or stored. Otherwise Closing goes out and
  // the geometry is saved while the window still stands.
  if (frame_.CanClose()) {
    emit Closing();
    SaveGeometry();
    event->accept();
  } else {
    event->ignore();
  }
}

/*
 * Keeps the list of registered shots and turns the program's windows into PNG files. ShootModal
 * polls for the window a command opens while that command is still blocked, then hands it to Save,
 * which frames it and passes the picture to SaveImage. SaveWithMenu composes its picture from
 * separate grabs of the window and its open menus. Failures go to stderr and raise the one counter
 * behind ShotFailures.
 */
#include "app/screenshots/Shots.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/screenshots/WindowFrame.h"
#include "platform/qt/QtMainWindow.h"

namespace {

std::vector<RegisteredShot>& Registry() {
  // Built on first use, so registrations made by static objects in other .cpp files find it ready,
  // whatever order those are initialized in.
  static std::vector<RegisteredShot> shots;
  return shots;
}

// The false result lets a caller report and return in one statement.
bool Fail(const QString& what) {
  std::fprintf(stderr, "orvant-screenshots: %s\n", qPrintable(what));
  ++ShotFailures();
  return false;
}

QAction* FindAction(const QList<QAction*>& actions, const QString& text) {
  for (QAction* action : actions)
    if (action->text() == text) return action;
  return nullptr;
}

// Opens `menu` as the user's click on `action` would, if the platform did not already.
void OpenMenu(QMenu* menu, const QPoint& at) {
  Settle();
  if (!menu->isVisible()) menu->popup(at);
  Settle();
}

void CloseModal(QWidget* modal) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    // A message box ends with the result Ok, whereas other dialogs are rejected.
    box->done(QMessageBox::Ok);
  } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();  // as Escape does
    // A dialog may override reject and stay open; it has to end, or the open call in ShootModal
    // would not return.
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);
  } else {
    modal->close();
  }
}

}  // namespace

ShotRegistration::ShotRegistration(const char* name, ShotFunction function) { Registry().push_back({name, function}); }

std::vector<RegisteredShot> RegisteredShots() {
  std::vector<RegisteredShot> shots = Registry();
  // Registration order across .cpp files is not fixed, so sorting a copy gives each run the same
  // order.
  std::sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return shots;
}

int& ShotFailures() {
  static int failures = 0;
  return failures;
}

void Settle(int ms) {
  // This is a nested event loop: timers that fall due meanwhile, such as a poll of ShootModal,
  // fire inside this call.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Apart from outDir_, the members are references, so the objects passed in must outlive the
// context.
ShotContext::ShotContext(QtPlatform& platform_, ProgramState& state_, TMainWindow& frame_, QtMainWindow& window_,
                         const DemoTree& demo_, QString outDir)
    : platform(platform_), state(state_), frame(frame_), window(window_), demo(demo_), outDir_(std::move(outDir)) {}

void ShotContext::Trigger(int id) {
  // A disabled action ignores trigger and counts as no failure; only an id without a menu action
  // does.
  if (QAction* action = window.MenuAction(id))
    action->trigger();
  else
    Fail(QStringLiteral("the menu has no command %1").arg(id));
}

bool ShotContext::SaveImage(const QImage& image, const QString& name) {
  const QString path = QDir(outDir_).filePath(name + QStringLiteral(".png"));
  if (image.isNull() || !image.save(path, "PNG")) return Fail(QStringLiteral("cannot write %1").arg(path));
  std::printf("%s\n", qPrintable(path));
  return true;
}

bool ShotContext::Save(QWidget& shown, const QString& name) {
  Settle();
  return SaveImage(Framed(shown, shown.grab().toImage()).image, name);
}

bool ShotContext::SaveWithMenu(const QString& name, const QString& popupText, const QString& submenuText) {
  QMenuBar* bar = window.menuBar();
  QAction* popupAction = FindAction(bar->actions(), popupText);
  if (popupAction == nullptr || popupAction->menu() == nullptr) return Fail("no popup " + popupText);
  std::vector<QMenu*> open;
  bar->setActiveAction(popupAction);
  QMenu* popup = popupAction->menu();
  OpenMenu(popup, bar->mapToGlobal(bar->actionGeometry(popupAction).bottomLeft()));
  open.push_back(popup);
  if (!submenuText.isEmpty()) {
    QAction* subAction = FindAction(popup->actions(), submenuText);
    if (subAction == nullptr || subAction->menu() == nullptr) return Fail("no submenu " + submenuText);
    popup->setActiveAction(subAction);
    OpenMenu(subAction->menu(), popup->mapToGlobal(popup->actionGeometry(subAction).topRight()));
    open.push_back(subAction->menu());
  }

  const FramedImage framed = Framed(window, window.grab().toImage());
  // The global position of the framed picture's top left corner, by which menu positions are
  // converted to picture coordinates.
  const QPoint origin = window.mapToGlobal(QPoint(0, 0)) - framed.clientOffset;
  QRect canvas = framed.image.rect();
  // The canvas grows to hold menus that reach past the window: a 640 wide picture with a 100 wide
  // menu at x 600 becomes 700 wide. A menu starting at x -10 moves the canvas corner there, and
  // subtracting that corner below draws the window at x 10.
  for (QMenu* menu : open) canvas |= QRect(menu->mapToGlobal(QPoint(0, 0)) - origin, menu->size());
  QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.drawImage(-canvas.topLeft(), framed.image);
  for (QMenu* menu : open) {
    const QPoint at = menu->mapToGlobal(QPoint(0, 0)) - origin - canvas.topLeft();
    painter.fillRect(QRect(at + QPoint(3, 3), menu->size()), QColor(0, 0, 0, 60));  // a soft shadow
    painter.drawImage(at, menu->grab().toImage());
  }
  painter.end();
  // Closed in reverse, so a submenu goes before the popup it belongs to.
  for (auto menu = open.rbegin(); menu != open.rend(); ++menu) (*menu)->close();
  bar->setActiveAction(nullptr);
  Settle();
  return SaveImage(image, name);
}

bool ShotContext::ShootModal(const QString& name, const std::function<void()>& open,
                             const std::function<void(QWidget&)>& prepare) {
  bool finished = false;
  bool saved = false;
  QElapsedTimer waited;
  waited.start();
  std::function<void()> poll = [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      Settle();
      // prepare may call ShootModal again for a window opened from this one; that inner window is
      // saved and closed before this one is.
      if (prepare) prepare(*modal);
      saved = Save(*modal, name);
      CloseModal(modal);
      finished = true;
    } else if (waited.elapsed() > 5000) {
      // Gives up after five seconds, so that a command that opens no window does not keep the loop
      // below waiting forever.
      finished = true;
    } else {
      QTimer::singleShot(20, qApp, poll);
    }
  };
  // Must be queued before open, which normally returns only after the window has closed; the poll
  // runs in the window's event loop and is what closes it.
  QTimer::singleShot(20, qApp, poll);
  open();
  while (!finished) Settle(20);  // the poll refers to this frame: let it end first
  // A picture that could not be written has already been reported by SaveImage; this covers the
  // wait that ran out.
  if (!saved && waited.elapsed() > 5000) return Fail(name + ": no modal window appeared");
  return saved;
}

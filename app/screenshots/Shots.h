#pragma once
// The screenshot tool's registry and what a shot can do. A shot is a function in any .cpp of
// this directory, registered with REGISTER_SHOT("name", function); it runs on a fresh program
// (state, Qt platform, main window shown) whose paths name a demonstration directory tree.
//
//   void ShootDataPicker(ShotContext& shot) {
//     shot.ShootModal("data-path", [&] { shot.Trigger(CM_DATA); });
//   }
//   REGISTER_SHOT("data-path", ShootDataPicker);
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QImage;
class QWidget;
class QtMainWindow;
class QtPlatform;
class TMainWindow;
struct ProgramState;

struct DemoTree {
  std::string base;  // the base directory, current while shots run
  std::string data;  // market files (copies of the real market data) and a few subdirectories
  std::string output;
  std::string nets;
};

class ShotContext {
 public:
  ShotContext(QtPlatform& platform, ProgramState& state, TMainWindow& frame, QtMainWindow& window, const DemoTree& demo,
              QString outDir);

  QtPlatform& platform;
  ProgramState& state;
  TMainWindow& frame;
  QtMainWindow& window;
  const DemoTree& demo;

  // Chooses the menu item of command `id` (nothing when it is grayed).
  void Trigger(int id);
  // Saves `window` with a window frame and its caption as NAME.png; false when it cannot.
  bool Save(QWidget& window, const QString& name);
  // Saves a picture as it is as NAME.png.
  bool SaveImage(const QImage& image, const QString& name);
  // Saves the main window with the popup menu `popupText` ("&System") open, and, when
  // `submenuText` is given, that submenu of it open too.
  bool SaveWithMenu(const QString& name, const QString& popupText, const QString& submenuText = {});
  // Runs `open` (which opens a modal dialog or message box) and saves that window once it is
  // on screen, after `prepare` acted on it as the user; then closes it as Escape does.
  bool ShootModal(const QString& name, const std::function<void()>& open,
                  const std::function<void(QWidget&)>& prepare = {});

 private:
  QString outDir_;
};

using ShotFunction = void (*)(ShotContext&);

struct ShotRegistration {
  ShotRegistration(const char* name, ShotFunction function);
};

#define ORVANT_SHOT_CONCAT2(a, b) a##b
#define ORVANT_SHOT_CONCAT(a, b) ORVANT_SHOT_CONCAT2(a, b)
#define REGISTER_SHOT(name, function) \
  static const ShotRegistration ORVANT_SHOT_CONCAT(shotRegistration, __LINE__)(name, function)

// --- For the tool's main. ---
struct RegisteredShot {
  std::string name;
  ShotFunction function;
};
// Every registered shot, sorted by name.
std::vector<RegisteredShot> RegisteredShots();
// Pictures that could not be taken or written, over the whole run.
int& ShotFailures();
// Processes events for `ms` milliseconds, so that what was queued (paints, re-shown controls)
// is on screen.
void Settle(int ms = 60);

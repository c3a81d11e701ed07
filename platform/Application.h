#pragma once
// The application and its main (frame) window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Menu.h"
#include "platform/Window.h"

struct WindowClass {
  std::string className;
  std::uint8_t backgroundRed = 255, backgroundGreen = 255, backgroundBlue = 255;
  std::string icon;  // resource name of the window's icon
};

// A top-level window with a menu addressed by command id.
class TFrameWindow : public TWindow {
 public:
  using TWindow::TWindow;

  void AssignMenu(const MenuTemplate& menu) { menu_ = std::make_unique<TMenu>(menu); }
  TMenu* GetMenu() const { return menu_.get(); }

  virtual std::string GetClassName() const { return "Window"; }
  virtual void GetWindowClass(WindowClass& windowClass) const { windowClass.className = GetClassName(); }

  // A menu command, dispatched by id.
  virtual void Command(int id) = 0;
  // Whether the window may close now (asked before the main window closes).
  virtual bool CanClose() { return true; }

  // The fields of the window's status bar, left to right; a backend mirrors them on screen.
  void SetStatus(std::vector<std::string> fields);
  const std::vector<std::string>& Status() const { return status_; }
  void SetStatusObserver(std::function<void(const std::vector<std::string>&)> observer) {
    statusObserver_ = std::move(observer);
  }

 private:
  std::unique_ptr<TMenu> menu_;
  std::vector<std::string> status_;
  std::function<void(const std::vector<std::string>&)> statusObserver_;
};

class TApplication {
 public:
  TApplication(std::string name, ProgramState& state, Platform& platform)
      : name_(std::move(name)), state_(state), platform_(platform) {}
  virtual ~TApplication() = default;

  const std::string& Name() const { return name_; }
  ProgramState& State() const { return state_; }
  Platform& GetPlatform() const { return platform_; }

  // Creates the main window.
  virtual void InitMainWindow() = 0;
  TFrameWindow* MainWindow() const { return mainWindow_.get(); }

  // InitMainWindow, then the platform's event loop; returns the exit status.
  int Run();

 protected:
  void SetMainWindow(std::unique_ptr<TFrameWindow> window) { mainWindow_ = std::move(window); }

 private:
  std::string name_;
  ProgramState& state_;
  Platform& platform_;
  std::unique_ptr<TFrameWindow> mainWindow_;
};

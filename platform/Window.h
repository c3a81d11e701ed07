#pragma once
// The application and window base of the program's small window framework.
#include <string>
#include <string_view>

#include "base/Problem.h"

struct ProgramState;
class Platform;

// A notification from a control or a menu: which control or command, and what happened.
struct TMessage {
  int id = 0;
  int NotifyCode = 0;
};

// Notification codes, as a backend reports them.
constexpr int BN_CLICKED = 0;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;

// What a response-table entry answers: one notification code of its control, or any of them.
enum class Notify { Clicked = BN_CLICKED, SelChange = LBN_SELCHANGE, DoubleClick = LBN_DBLCLK, Any = -1 };

// The forms of message box the program shows.
enum class MessageForm {
  Refusal,      // a refusal or error: OK only, no icon, the platform's default caption
  Information,  // a completed step: caption "Information"
  SystemError,  // the start-up form: stop-sign icon, caption of its own
};

// The platform's default caption of a refusal message.
inline constexpr std::string_view kDefaultCaption = "ORVANT 1.5";

class TWindow {
 public:
  // A top-level window of the program, working on the one program state.
  TWindow(ProgramState& state, Platform& platform, std::string title);
  // A child window (a dialog, the editor): shares its parent's state and platform.
  TWindow(TWindow* parent, std::string title);
  virtual ~TWindow() = default;
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  ProgramState& State() const { return state_; }
  Platform& GetPlatform() const { return platform_; }
  TWindow* Parent() const { return parent_; }
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // A refusal owned by this window: a problem in its own words, about no file.
  void ShowRefusal(std::string_view text);
  // Each of `problems` in order, owned by this window, as the platform shows problems.
  void ShowProblems(const Problems& problems);
  // An information-form message box owned by this window.
  void ShowInformation(std::string_view text);

 private:
  ProgramState& state_;
  Platform& platform_;
  TWindow* parent_ = nullptr;
  std::string title_;
};

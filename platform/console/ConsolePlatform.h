#pragma once
// The backend of orvant-cli: each message box is one line on standard error, nothing is modal.
// A problem's line names its file first, "FILE: text", unless the text names it already.
#include <string>
#include <vector>

#include "platform/Platform.h"

class ConsolePlatform : public Platform {
 public:
  bool LoadCustomControls() override { return true; }
  int MessageBox(TWindow* owner, std::string_view text, std::string_view caption, MessageForm form) override;
  void ShowProblem(TWindow* owner, const Problem& problem) override;
  // No dialog can be shown: each ends at once as if cancelled.
  int ExecDialog(TDialog& dialog) override;
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  SystemDate Today() override;
  int Run(TApplication&) override { return 0; }

  struct Shown {
    std::string text;
    std::string file;  // the file of a problem, when it concerns one
    MessageForm form;
  };
  // Every message and problem shown, in order.
  const std::vector<Shown>& Messages() const { return messages_; }
  // The problems shown, in order.
  const Problems& ShownProblems() const { return problems_; }
  // Whether messages also go to standard error (on by default).
  bool echo = true;

 private:
  // Records `shown` and writes `line` for it.
  void Tell(Shown shown, const std::string& line);

  std::vector<Shown> messages_;
  Problems problems_;
};

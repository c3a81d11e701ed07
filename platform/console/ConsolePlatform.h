#pragma once
// The backend of orvant-cli: each message box is one line on standard error, nothing is modal.
#include <string>
#include <vector>

#include "platform/Platform.h"

class ConsolePlatform : public Platform {
 public:
  bool LoadCustomControls() override { return true; }
  int MessageBox(TWindow* owner, std::string_view text, std::string_view caption, MessageForm form) override;
  // No dialog can be shown: each ends at once as if cancelled.
  int ExecDialog(TDialog& dialog) override;
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  SystemDate Today() override;
  int Run(TApplication&) override { return 0; }

  struct Shown {
    std::string text;
    MessageForm form;
  };
  const std::vector<Shown>& Messages() const { return messages_; }
  bool AnyRefusal() const;
  // Whether messages also go to standard error (on by default).
  bool echo = true;

 private:
  std::vector<Shown> messages_;
};

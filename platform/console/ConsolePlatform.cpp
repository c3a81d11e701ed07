#include "platform/console/ConsolePlatform.h"

#include <cstdio>
#include <ctime>

#include "platform/Dialog.h"

int ConsolePlatform::MessageBox(TWindow*, std::string_view text, std::string_view, MessageForm form) {
  messages_.push_back({std::string(text), form});
  if (echo) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  return 1;
}

int ConsolePlatform::ExecDialog(TDialog& dialog) {
  dialog.CloseWindow(IDCANCEL);
  return IDCANCEL;
}

SystemDate ConsolePlatform::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool ConsolePlatform::AnyRefusal() const {
  for (const Shown& message : messages_)
    if (message.form != MessageForm::Information) return true;
  return false;
}

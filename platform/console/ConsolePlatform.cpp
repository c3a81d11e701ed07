/*
 * Answers the program's messages, problems and dialogs without a window: messages are recorded
 * and, while echo is on, written to standard error. A problem goes into both lists, and a dialog
 * is closed as cancelled before its caller gets the result.
 */
#include "platform/console/ConsolePlatform.h"

#include <cstdio>
#include <ctime>

#include "platform/Dialog.h"

void ConsolePlatform::Tell(Shown shown, const std::string& line) {
  if (echo) {
    const std::string ended = line + "\n";
    std::fwrite(ended.data(), 1, ended.size(), stderr);
  }
  messages_.push_back(std::move(shown));
}

int ConsolePlatform::MessageBox(TWindow*, std::string_view text, std::string_view, MessageForm form) {
  Tell({std::string(text), "", form}, std::string(text));
  return 1;
}

void ConsolePlatform::ShowProblem(TWindow*, const Problem& problem) {
  problems_.push_back(problem);
  Tell({ProblemText(problem), problem.file, MessageForm::Refusal}, ProblemLine(problem));
}

int ConsolePlatform::ExecDialog(TDialog& dialog) {
  dialog.CloseWindow(IDCANCEL);
  return IDCANCEL;
}

SystemDate ConsolePlatform::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

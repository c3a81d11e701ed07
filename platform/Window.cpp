/*
 * Ties a window to the program state and platform it works on, and shows its messages through that
 * platform with itself as owner.
 */
#include "platform/Window.h"

#include "platform/Platform.h"

TWindow::TWindow(ProgramState& state, Platform& platform, std::string title)
    : state_(state), platform_(platform), title_(std::move(title)) {}

// The parent is dereferenced here, so it must not be null.
TWindow::TWindow(TWindow* parent, std::string title)
    : state_(parent->State()), platform_(parent->GetPlatform()), parent_(parent), title_(std::move(title)) {}

void TWindow::ShowRefusal(std::string_view text) { platform_.ShowProblem(this, Refusal(text)); }

void TWindow::ShowProblems(const Problems& problems) {
  for (const Problem& problem : problems) platform_.ShowProblem(this, problem);
}

void TWindow::ShowInformation(std::string_view text) {
  platform_.MessageBox(this, text, "Information", MessageForm::Information);
}

#pragma once
// What shots do as the user on the program's dialogs, and the analysis most of them show.
#include <QString>
#include <functional>

#include "platform/Template.h"

class QWidget;
class ShotContext;

// Clicks the control of id `id` in `dialog`.
void ClickControl(QWidget& dialog, ControlId id);
// Selects the entry `text` of list box `listId`, as a click on it does.
void ChooseListEntry(QWidget& dialog, ControlId listId, const QString& text);
// Runs `open`, which shows a message box, and presses its OK button.
void AcceptMessageOf(const std::function<void()>& open);
// SILVER and CRUDE trained, selected, pre-processed, correlated and run through their nets;
// false when any step did not complete.
bool AnalyseSilverAndCrude(ShotContext& shot);

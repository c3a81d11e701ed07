#pragma once
// The Qt views of the longer jobs (platform/JobViews.h): file dialogs, the question, the import
// preview, the training choice and the sortable, filterable table. Object names let the tests
// find the widgets: "target" (the market file name), "markets" and "seed" (training), "table",
// "filter" and "save" (tables).
#include <string>
#include <vector>

#include "platform/JobViews.h"

class QWidget;

std::vector<std::string> QtChooseFilesToOpen(QWidget* owner, const std::string& caption, const std::string& filter);
std::string QtChooseFileToSave(QWidget* owner, const std::string& caption, const std::string& filter,
                               const std::string& suggestion);
bool QtAskYesNo(QWidget* owner, const std::string& text, const std::string& caption);
bool QtConfirmImport(QWidget* owner, const ImportPreview& preview, std::string& target);
bool QtChooseTraining(QWidget* owner, TrainingChoice& choice);
void QtShowTable(QWidget* owner, const TableView& table);

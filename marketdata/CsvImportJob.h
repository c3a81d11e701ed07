#pragma once
// Data > Import CSV...: CSV files of daily bars brought into the data directory as market files.
// Each file the user picks is converted as `orvant-cli import-csv` converts it and shown in a
// preview (what was recognised, the first bars as written, the rows left out, the market file
// name, which the user may change); only a confirmed preview writes, through the same safe
// replacement, and an existing file is replaced only when the user says so.
#include <string>

#include "marketdata/CsvImport.h"
#include "platform/JobViews.h"

class TWindow;

// The preview of `result`, converted from `file`; its target is NAME.DAT after the file's name.
ImportPreview MakeImportPreview(const std::string& file, const CsvImportResult& result);

// The orders of day and month the preview offers when the dates do not tell it, in the order of
// ImportPreview::dateOrders.
extern const DateOrder kPreviewDateOrders[2];

// The command: the file dialog, then each file in turn.
void ImportCsvFiles(TWindow& owner);

// One file: preview, question, write, and a message on how it ended.
void ImportCsvFile(TWindow& owner, const std::string& file);

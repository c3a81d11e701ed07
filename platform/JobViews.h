#pragma once
// What the desktop program's longer jobs show in views of their own, beyond the dialog templates:
// the preview of a CSV import, the choice of markets and seed for training, and tables that the
// user can sort, filter and act on. Plain data; a backend shows them its own way.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One CSV file before it is imported.
struct ImportPreview {
  std::string file;                // the CSV file, as the user chose it
  std::vector<std::string> facts;  // what the import recognised: one line each
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> firstRows;  // the first bars as they will be written
  std::vector<std::string> dropped;                 // the rows left out, by kind, with their line numbers
  std::string target;                               // the market file name proposed: NAME.DAT
  // When the dates do not tell the order of day and month, the user chooses it: the orders to
  // choose from (empty when the dates tell it), the one shown first (-1: the order of the user's
  // locale, which the backend knows), and what refills facts, firstRows and dropped for a choice.
  std::vector<std::string> dateOrders;
  int dateOrder = -1;
  std::function<void(ImportPreview& preview, int dateOrder)> chooseDateOrder;
};

// The markets to train and the seed, as proposed and as chosen.
struct TrainingChoice {
  std::vector<std::string> files;     // every market file the user may train
  std::vector<std::string> selected;  // the current selection of markets, when there is one
  std::vector<std::string> chosen;    // what the user chose to train
  std::uint64_t seed = 1;
};

// The markets to update and their source, as proposed and as chosen.
struct UpdateChoice {
  std::vector<std::string> files;   // every market file of the data directory
  std::vector<std::string> chosen;  // the markets the user ticked
  bool fromFolder = true;           // the source: a folder of CSV exports, else an address template
  std::string folder;               // the folder, as last chosen
  std::string addressTemplate;      // the address template, as last chosen ({env:NAME} as written)
  bool replaceChanged = false;      // differing bars take the source's prices
  // The order of day and month in dates with the year last, where no date of a file tells it:
  // 0 not given (such a file fails), 1 day first, 2 month first.
  int dateOrder = 0;
};

// A table of text cells, a row per subject.
struct TableView {
  std::string caption;
  std::string note;  // a paragraph shown under the table; may be empty
  std::vector<std::string> headings;
  std::vector<std::string> headingTips;  // per column, what its heading's tool tip explains; may be short
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> numeric;  // per column: sorted as numbers (a blank cell sorts first)
  bool sortable = false;      // a click on a heading sorts by that column
  // A field keeps the rows whose first cell holds its text. Enter there moves to the table, or,
  // where a shown row is highlighted, does what Enter on that row does; it never closes the view.
  bool filterable = false;
  // What the user's actions do with a row, by its index in `rows` whatever the order shown.
  std::function<void(int row)> onDoubleClick;
  std::function<void(int row)> onEnter;
  // The "Chart..." button, when set: it closes the view, then this is called with the row that
  // was highlighted. A chart window stays open beside the main window, which the modal view
  // would keep from taking input.
  std::function<void(int row)> onChart;
  // The "Save as CSV..." button, when set: called with the file the user chose.
  std::function<void(const std::string& file)> onSave;
  std::string saveSuggestion;  // the file name first offered
};

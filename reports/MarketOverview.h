#pragma once
// Reports > Market Overview...: one table of every market of the analysis list, in its order: the
// last day's date (with its century), close, 4-, 9- and 18-day averages, RSI, ADX, %K and %R, and,
// once the neural nets have run, the basic report's verdict (the same function the Basic Report
// dialog uses) and the neural price. A market the basic report refuses shows the refusal in its
// row. The same table is what `orvant-cli analyze --overview-csv FILE` writes.
#include <functional>
#include <string>
#include <vector>

struct ProgramState;
class TWindow;

struct MarketOverview {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;  // one per analysis record, in list order
  std::vector<std::string> markets;            // the record's name of each row
  std::vector<std::string> files;              // the market file of each row, as selected
};

// The overview of `state`'s analysis list; the verdict columns are blank unless `netsRun`.
// Prices are in the file's unit with four decimals, indicators with two.
MarketOverview MakeMarketOverview(const ProgramState& state, bool netsRun, int currentYear);

// The overview as CSV: the headings, then a line per market; a field holding a comma or a quote
// is quoted.
std::string MarketOverviewCsv(const MarketOverview& overview);

// The command: the table, sortable and filterable by name; a double click opens the market's
// graph with no series ticked, Enter its basic report (once the nets have run), and "Save as
// CSV..." writes the table through the safe replacement. With `openChart`, "Chart..." closes the
// table and calls it with the highlighted market's file.
void ShowMarketOverview(TWindow& owner, bool netsRun,
                        const std::function<void(const std::string& file)>& openChart = {});

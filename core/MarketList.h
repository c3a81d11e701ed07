#pragma once
// The workspace's list of markets: every market file of the data directory with its last date,
// last close and change from the previous close, read from the end of each file; once the
// analysis has run, the basic report's General Trend and Short-term Outlook, the stop-loss
// distance and the neural price, as Market Overview shows them. The list sorts by any column,
// filters by name as the user types, finds a market by its first letters, and holds a tick per
// market for the workspace's analysis. It holds no widget: the desktop shows it.
#include <array>
#include <atomic>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct ProgramState;

enum class MarketColumn : int { Market, LastDate, Close, Change, Trend, Outlook, StopLoss, NeuralPrice, Note };
constexpr int kMarketColumns = 9;

struct MarketColumnInfo {
  MarketColumn column;
  const char* heading;  // Market Overview's heading where it shows the column
  bool numeric;         // sorted by value, shown right-aligned
  const char* about;    // what the column holds, in a sentence
  const char* typical;  // a value as wide as most, to size the column by
};

// The columns, left to right.
const std::array<MarketColumnInfo, kMarketColumns>& MarketColumns();

struct MarketRow {
  std::string file;                               // the file's name in the data directory
  std::string market;                             // the name up to its first "." (the analysis record's name)
  std::array<std::string, kMarketColumns> cells;  // the texts shown
  std::array<double, kMarketColumns> values{};    // the numeric columns' values, NaN when blank
  std::string problem;                            // why the file could not be read; empty when it was
};

// The row of `file` in `directory` from the file's last two bars (its dates shown with the
// century of `currentYear`). `isMarket` is false for a file that holds no market line at its end,
// which the list leaves out.
MarketRow ReadMarketRow(const std::string& directory, const std::string& file, int currentYear, bool& isMarket);

// The rows of files [first, last) of `files`, the files without market lines left out. Stops
// early, with the rows read so far, once `stop` is set.
std::vector<MarketRow> ReadMarketRows(const std::string& directory, const std::vector<std::string>& files,
                                      std::size_t first, std::size_t last, int currentYear,
                                      const std::atomic<bool>* stop = nullptr);

class MarketList {
 public:
  // Empties the list (the ticks stay: they belong to the data directory, not to the rows).
  void Clear();
  // Appends rows, then sorts and filters them with the others.
  void Add(std::vector<MarketRow> rows);
  std::size_t Size() const { return rows_.size(); }

  // The rows shown: those the filter passes, in the order of the sort.
  std::size_t VisibleCount() const { return order_.size(); }
  const MarketRow& Visible(std::size_t index) const { return rows_[order_[index]]; }
  // The place of `file` among the rows shown, or -1.
  int VisibleIndexOf(std::string_view file) const;

  // Sorts by `column`: by value for a numeric column, by name without regard to case for the
  // others. Ties keep the directory's order; blanks go last either way.
  void SortBy(MarketColumn column, bool ascending);
  MarketColumn SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return ascending_; }
  // Shows only the markets whose file name holds `text`, without regard to case.
  void SetFilter(std::string text);
  const std::string& Filter() const { return filter_; }
  // The first row shown at or after `from` (wrapping round) whose market name begins with
  // `prefix` (without regard to case), or -1.
  int FindPrefix(std::string_view prefix, int from) const;

  // The ticks, by file name.
  bool Ticked(std::string_view file) const { return ticks_.count(std::string(file)) != 0; }
  void SetTicked(const std::string& file, bool ticked);
  void TickAll();
  void UntickAll();
  // Ticks the rows the filter shows, keeping the other ticks.
  void TickVisible();
  // Every tick, rows or not (a file may come back), in the listing's order.
  std::vector<std::string> Ticks() const;
  void SetTicks(const std::vector<std::string>& files);
  // The ticked files that are rows of the list, in the listing's order: the selection that the
  // workspace's analysis confirms.
  std::vector<std::string> TickedFiles() const;
  // After Select Markets: the ticks become the program's market list, which its Done fills and
  // its Cancel empties.
  void FollowMarketList(const ProgramState& state);

  // The verdict columns and notes from the analysis list of `state` (blank unless `netsRun`),
  // exactly as Market Overview shows them; a market without a record keeps blank columns.
  void ShowAnalysis(const ProgramState& state, bool netsRun, int currentYear);
  // Blanks the verdict columns (a new selection, another data directory).
  void ClearAnalysis();

 private:
  void Arrange();
  bool Passes(const MarketRow& row) const;

  std::vector<MarketRow> rows_;  // in the directory's order
  std::vector<std::size_t> order_;
  std::set<std::string> ticks_;
  std::string filter_;
  std::string filterLower_;
  MarketColumn sortColumn_ = MarketColumn::Market;
  bool ascending_ = true;
};

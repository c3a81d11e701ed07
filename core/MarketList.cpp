/*
 * Keeps one row per market file and shows the rows through order_, a list of indexes into rows_
 * that pass the filter, in sorted order. New rows, a new filter, a new sort and new verdicts all
 * end in Arrange, which rebuilds order_ from nothing, so a visible index holds only until the next
 * such change. Ticks are kept by file name apart from the rows and so outlast Clear. The reading
 * functions touch no list, and their rows come in through Add.
 */
#include "core/MarketList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "base/CNumbers.h"
#include "base/CalendarDate.h"
#include "base/ProgramState.h"
#include "marketdata/MarketTail.h"
#include "platform/DirList.h"
#include "reports/MarketOverview.h"

namespace {

// NaN marks a cell without a number, which leaves zero free as a real value; comparisons have to
// test for it with isnan.
constexpr double kBlank = std::numeric_limits<double>::quiet_NaN();

constexpr int Index(MarketColumn column) { return static_cast<int>(column); }

// Folds ASCII letters only, whatever the locale; other bytes pass unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

std::string LowerText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Lower(c);
  return lower;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

// The number a cell shows (a price, a percent), or blank.
double ValueOf(const std::string& text) {
  if (text.empty()) return kBlank;
  // from_chars accepts a minus but no leading plus, so "+1.25" is read from the 1.
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  double value = 0;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  // The whole text must be a number: "12.5x" gives blank, not 12.5.
  return error == std::errc() && end == text.data() + text.size() ? value : kBlank;
}

// "GOLD.DAT" gives "GOLD"; a name without a dot is kept whole.
std::string MarketOf(const std::string& file) { return file.substr(0, file.find('.')); }

// The columns the overview shares with the list, by the overview's headings.
struct SharedColumn {
  MarketColumn column;
  // Must match the overview's heading exactly, as ShowAnalysis finds the column by this text.
  const char* heading;
};
constexpr SharedColumn kVerdictColumns[] = {
    {MarketColumn::Trend, "Trend"},        {MarketColumn::Outlook, "Outlook"},
    {MarketColumn::StopLoss, "Stop Loss"}, {MarketColumn::NeuralPrice, "Neural Price"},
    {MarketColumn::Note, "Note"},
};

}  // namespace

const std::array<MarketColumnInfo, kMarketColumns>& MarketColumns() {
  // The entries stand in the order of the enum, because Arrange and ShowAnalysis index this table
  // by column.
  static const std::array<MarketColumnInfo, kMarketColumns> columns = {{
      {MarketColumn::Market, "Market", false, "The market file; its tick takes it into Analyze.", "USDJPY.DAT"},
      {MarketColumn::LastDate, "Last Date", false, "The date of the file's last bar.", "0000-00-00"},
      {MarketColumn::Close, "Close", true, "The last close, in the file's unit.", "00000.0000"},
      {MarketColumn::Change, "Change %", true, "The change from the previous close, in percent.", "+00.00"},
      {MarketColumn::Trend, "Trend", false, "The basic report's General Trend.", "Sideways"},
      {MarketColumn::Outlook, "Outlook", false, "The basic report's Short-term Outlook.", "Sideways"},
      {MarketColumn::StopLoss, "Stop Loss", true, "The basic report's Trailing Stop Loss.", "000.00"},
      {MarketColumn::NeuralPrice, "Neural Price", true, "The neural price of the last day.", "00000.0000"},
      {MarketColumn::Note, "Note", false, "Why a market has no figures.", "Note"},
  }};
  return columns;
}

MarketRow ReadMarketRow(const std::string& directory, const std::string& file, int currentYear, bool& isMarket) {
  MarketRow row;
  row.file = file;
  row.market = MarketOf(file);
  row.values.fill(kBlank);
  row.cells[Index(MarketColumn::Market)] = file;
  // "data" and "data/" both lead to "data/GOLD.DAT"; an empty directory leaves the bare file name.
  const std::string path = directory.empty() ? file : directory + (directory.back() == '/' ? "" : "/") + file;
  const LastBars bars = ReadLastBars(path, file);
  if (!bars.opened) {
    row.problem = ProblemText(bars.problem);
    row.cells[Index(MarketColumn::Note)] = row.problem;
    isMarket = true;  // it may be one: the user is told why it cannot be read
    return row;
  }
  // A file that opens but holds no bars is no market, and ReadMarketRows leaves its row out.
  isMarket = bars.bars > 0;
  if (!isMarket) return row;
  row.cells[Index(MarketColumn::LastDate)] = CalendarDate(bars.lastDate, currentYear);
  // The overview's form: the file's unit with four decimals.
  row.cells[Index(MarketColumn::Close)] = FormatC("%.4f", static_cast<double>(bars.lastClose) / 32.0);
  // Closes are counted in 32nds: 3216 is 100.5. Sorting uses this unrounded value, not the cell's
  // four decimals.
  row.values[Index(MarketColumn::Close)] = static_cast<double>(bars.lastClose) / 32.0;
  // A previous close exists only with two bars; otherwise Change stays blank. The factor of 32
  // cancels out: from 3200 to 3216 is 16 / 3200 * 100, shown as "+0.50".
  if (bars.bars == 2) {
    const double change =
        (static_cast<double>(bars.lastClose) - static_cast<double>(bars.previousClose)) / bars.previousClose * 100.0;
    row.cells[Index(MarketColumn::Change)] = FormatC("%+.2f", change);
    row.values[Index(MarketColumn::Change)] = change;
  }
  return row;
}

std::vector<MarketRow> ReadMarketRows(const std::string& directory, const std::vector<std::string>& files,
                                      std::size_t first, std::size_t last, int currentYear,
                                      const std::atomic<bool>* stop) {
  std::vector<MarketRow> rows;
  // The range is half-open and cut to the list, so a last batch may ask for more files than
  // remain.
  last = std::min(last, files.size());
  for (std::size_t i = first; i < last; ++i) {
    // Looked at once per file: a stop waits for the file being read, and the rows read so far are
    // still returned.
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
    bool isMarket = false;
    MarketRow row = ReadMarketRow(directory, files[i], currentYear, isMarket);
    if (isMarket) rows.push_back(std::move(row));
  }
  return rows;
}

void MarketList::Clear() {
  rows_.clear();
  order_.clear();
}

void MarketList::Add(std::vector<MarketRow> rows) {
  rows_.reserve(rows_.size() + rows.size());
  for (MarketRow& row : rows) rows_.push_back(std::move(row));
  Arrange();
}

bool MarketList::Passes(const MarketRow& row) const {
  if (filterLower_.empty()) return true;
  return LowerText(row.file).find(filterLower_) != std::string::npos;
}

// Starts again from the order in which rows were added, so rows equal in the sort column keep that
// order and not the one of the previous sort.
void MarketList::Arrange() {
  order_.clear();
  order_.reserve(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (Passes(rows_[i])) order_.push_back(i);
  const int column = Index(sortColumn_);
  const bool numeric = MarketColumns()[column].numeric;
  const bool ascending = ascending_;
  const auto& rows = rows_;
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    if (numeric) {
      const double x = rows[a].values[column];
      const double y = rows[b].values[column];
      // Blanks go last in both directions, and two blanks count as equal. Left to plain
      // comparison, NaN would seem equal to every number, which breaks the consistent ordering
      // stable_sort requires.
      if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
      return ascending ? x < y : y < x;
    }
    const std::string& x = rows[a].cells[column];
    const std::string& y = rows[b].cells[column];
    if (x.empty() || y.empty()) return !x.empty() && y.empty();
    // Descending swaps the arguments instead of negating the result, since a negated test would
    // put equal texts before each other.
    return ascending ? ListingOrder(x, y) : ListingOrder(y, x);
  });
}

// Gives the position in the shown order, or -1 also for a row that the filter hides.
int MarketList::VisibleIndexOf(std::string_view file) const {
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (rows_[order_[i]].file == file) return static_cast<int>(i);
  return -1;
}

void MarketList::SortBy(MarketColumn column, bool ascending) {
  sortColumn_ = column;
  ascending_ = ascending;
  Arrange();
}

void MarketList::SetFilter(std::string text) {
  filter_ = std::move(text);
  filterLower_ = LowerText(filter_);
  Arrange();
}

int MarketList::FindPrefix(std::string_view prefix, int from) const {
  const int count = static_cast<int>(order_.size());
  if (count == 0 || prefix.empty()) return -1;
  // The search includes the starting row and wraps: from 8 of 10 rows it tries 8, 9, then 0 to 7.
  from = std::clamp(from, 0, count - 1);
  for (int step = 0; step < count; ++step) {
    const int i = (from + step) % count;
    if (StartsWithNoCase(rows_[order_[i]].file, prefix)) return i;
  }
  return -1;
}

void MarketList::SetTicked(const std::string& file, bool ticked) {
  if (ticked)
    ticks_.insert(file);
  else
    ticks_.erase(file);
}

// Takes in rows hidden by the filter too, unlike TickVisible, which goes through order_.
void MarketList::TickAll() {
  for (const MarketRow& row : rows_) ticks_.insert(row.file);
}

void MarketList::UntickAll() { ticks_.clear(); }

void MarketList::TickVisible() {
  for (const std::size_t i : order_) ticks_.insert(rows_[i].file);
}

// Includes ticked files that have no row at present; TickedFiles returns only those with a row.
std::vector<std::string> MarketList::Ticks() const {
  std::vector<std::string> files(ticks_.begin(), ticks_.end());
  std::sort(files.begin(), files.end(), ListingOrder);
  return files;
}

void MarketList::SetTicks(const std::vector<std::string>& files) { ticks_ = {files.begin(), files.end()}; }

std::vector<std::string> MarketList::TickedFiles() const {
  std::vector<std::string> files;
  for (const MarketRow& row : rows_)
    if (ticks_.count(row.file) != 0) files.push_back(row.file);
  std::sort(files.begin(), files.end(), ListingOrder);
  return files;
}

void MarketList::FollowMarketList(const ProgramState& state) {
  ticks_.clear();
  for (const FileList* node = state.Head; node != nullptr; node = node->next) ticks_.insert(node->FileName);
}

void MarketList::ShowAnalysis(const ProgramState& state, bool netsRun, int currentYear) {
  // Old verdicts go first, so a row the new overview does not mention keeps none from an earlier
  // analysis.
  ClearAnalysis();
  const MarketOverview overview = MakeMarketOverview(state, netsRun, currentYear);
  std::vector<std::size_t> at;
  for (const SharedColumn& shared : kVerdictColumns) {
    const auto found = std::find(overview.headings.begin(), overview.headings.end(), shared.heading);
    // A heading that is not found gives the index headings.size(), which the copying loop below
    // skips.
    at.push_back(static_cast<std::size_t>(found - overview.headings.begin()));
  }
  // A record is named by its file up to the first "."; the market list says which file it was.
  std::map<std::string, std::string> fileOfRecord;
  // emplace keeps the first entry: of two files sharing the name before the dot, the record goes
  // to the earlier one in the market list.
  for (const FileList* node = state.Head; node != nullptr; node = node->next)
    fileOfRecord.emplace(MarketOf(node->FileName), node->FileName);
  std::map<std::string, std::size_t> rowOfFile;
  for (std::size_t i = 0; i < rows_.size(); ++i) rowOfFile.emplace(rows_[i].file, i);
  for (std::size_t r = 0; r < overview.rows.size(); ++r) {
    const auto file = fileOfRecord.find(overview.markets[r]);
    if (file == fileOfRecord.end()) continue;
    const auto row = rowOfFile.find(file->second);
    // A record whose file has no row in the list is passed over.
    if (row == rowOfFile.end()) continue;
    MarketRow& target = rows_[row->second];
    for (std::size_t c = 0; c < std::size(kVerdictColumns); ++c) {
      if (at[c] >= overview.headings.size()) continue;
      const int column = Index(kVerdictColumns[c].column);
      target.cells[column] = overview.rows[r][at[c]];
      // The cell keeps the overview's text, and the number parsed from it serves sorting; text
      // that is no number sorts as blank.
      if (MarketColumns()[column].numeric) target.values[column] = ValueOf(target.cells[column]);
    }
  }
  // The sort column may be one of those just filled, so the order is worked out again.
  Arrange();
}

void MarketList::ClearAnalysis() {
  for (MarketRow& row : rows_) {
    for (const SharedColumn& shared : kVerdictColumns) {
      row.cells[Index(shared.column)].clear();
      row.values[Index(shared.column)] = kBlank;
    }
    // ShowAnalysis may have overwritten this cell, so the reading problem is restored from the
    // row's own copy.
    row.cells[Index(MarketColumn::Note)] = row.problem;
  }
  Arrange();
}

/*
 * Makes the benchmarks' input from fixed seeds, either as files or directly in a ProgramState. The
 * file writers share one weekday calendar and one text writer that throws on failure, so a
 * benchmark does not run on a partial file. The state fillers append to linked lists whose nodes
 * come from the state itself. Market names follow one pattern, which ties market files, network
 * files and records together.
 */
#include "bench/BenchData.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "analysis/NetFileFormat.h"
#include "base/SeededRandom.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// The file is closed even after a short write, and the result of fclose counts too, because
// buffered bytes may fail only at that flush.
void WriteText(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !whole) throw std::runtime_error("cannot write " + path);
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Weekdays from Monday 1 January 1990, as yymmdd.
std::vector<unsigned long> WeekdayDates(int count) {
  std::vector<unsigned long> dates;
  int year = 1990, month = 1, day = 1, weekday = 0;  // 0 is Monday
  // Weekend days advance the date without being stored: 900105, a Friday, is followed by 900108.
  // The century is dropped, so 3 January 2000 becomes 103.
  while (static_cast<int>(dates.size()) < count) {
    if (weekday < 5) dates.push_back(static_cast<unsigned long>((year % 100) * 10000 + month * 100 + day));
    weekday = (weekday + 1) % 7;
    if (++day > DaysIn(year, month)) {
      day = 1;
      if (++month > 12) month = 1, ++year;
    }
  }
  return dates;
}

std::string MarketText(const std::vector<unsigned long>& dates, SeededRandom& random) {
  std::string text;
  // A line with three-digit prices takes 6 + 4 * (4 + 10) + 2 = 64 bytes.
  text.reserve(dates.size() * 64);
  double close = 20.0 + 180.0 * random.Uniform();
  char line[160];
  for (const unsigned long date : dates) {
    const double open = close * (1.0 + 0.004 * random.Normal());
    close = open * (1.0 + 0.01 * random.Normal());
    // A close that falls under 1 restarts between 1 and 2, which keeps every later price positive.
    if (close < 1.0) close = 1.0 + random.Uniform();
    // High starts from the larger of open and close and low from the smaller, so both always lie
    // within the day's range.
    const double high = std::max(open, close) * (1.0 + 0.005 * random.Uniform());
    const double low = std::min(open, close) * (1.0 - 0.005 * random.Uniform());
    const int n = std::snprintf(line, sizeof line, "%lu    %f    %f    %f    %f\r\n", date, open, high, low, close);
    text.append(line, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvant-bench-XXXXXX";
  // mkdtemp replaces the six X in place, so pattern then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
  cwd_ = fs::current_path().string();
}

ScratchDir::~ScratchDir() {
  // The loader leaves the data directory current: return to where the benchmark began.
  std::error_code ec;
  // The error_code forms keep the destructor from throwing.
  fs::current_path(cwd_, ec);
  fs::remove_all(path_, ec);
}

std::string MarketFileName(int k) {
  char name[32];
  std::snprintf(name, sizeof name, "M%04d.DAT", k);
  return name;
}

std::vector<std::string> WriteMarketFiles(const std::string& dir, int markets, int lines) {
  const std::vector<unsigned long> dates = WeekdayDates(lines);
  std::vector<std::string> names;
  for (int k = 0; k < markets; ++k) {
    // A seed per market makes file k independent of how many markets are written, and a longer
    // file begins with the same lines as a shorter one.
    SeededRandom random(1000 + static_cast<std::uint64_t>(k));
    names.push_back(MarketFileName(k));
    WriteText(dir + "/" + names.back(), MarketText(dates, random));
  }
  return names;
}

void WriteNetworkFiles(const std::string& dir, const std::vector<std::string>& fileNames) {
  // One generator runs through all the files, so a network's values depend on its place in the
  // list.
  SeededRandom random(77);
  for (const std::string& fileName : fileNames) {
    NetworkValues values;
    // The minimum lies in (-100, 0] and the maximum in [100, 200), so the two never meet.
    for (int i = 0; i < kNetInputs; ++i) {
      values.inputMin[i] = static_cast<float>(-100.0 * random.Uniform());
      values.inputMax[i] = static_cast<float>(100.0 + 100.0 * random.Uniform());
    }
    values.outputMin = -1.0f;
    values.outputMax = 1.0f;
    for (auto& neuron : values.hidden)
      for (float& weight : neuron) weight = static_cast<float>(2.0 * random.Uniform() - 1.0);
    for (float& weight : values.output) weight = static_cast<float>(2.0 * random.Uniform() - 1.0);
    // M0000.DAT gives M0000.NET; a name without a dot is kept whole.
    WriteText(dir + "/" + fileName.substr(0, fileName.find('.')) + ".NET", FormatNetworkFile(values));
  }
}

std::vector<float> Calendar(int days) {
  std::vector<float> calendar;
  // A float holds whole numbers exactly up to 16,777,216, so a six-digit date loses nothing.
  for (const unsigned long date : WeekdayDates(days)) calendar.push_back(static_cast<float>(date));
  return calendar;
}

void FillCorrelationRecords(ProgramState& state, int markets) {
  constexpr int kCalendarDays = 64;
  const std::vector<float> calendar = Calendar(kCalendarDays);
  SeededRandom random(4242);
  AnalData* last = nullptr;
  for (int k = 0; k < markets; ++k) {
    std::vector<bool> open(kCalendarDays, true);
    // Two gaps may hit the same day, so 0 to 4 days are closed and 60 to 64 remain.
    for (int gap = static_cast<int>(random.Below(5)); gap > 0; --gap) open[random.Below(kCalendarDays)] = false;
    std::vector<float> dates;
    for (int d = 0; d < kCalendarDays; ++d)
      if (open[d]) dates.push_back(calendar[d]);
    // Drops the oldest dates beyond the row count: with 62 open days and 60 rows, the first two
    // go.
    dates.erase(dates.begin(), dates.end() - kMaxDataRows);
    AnalData* record = state.NewAnalRecord();
    // Keeps M0000 of M0000.DAT; the names are distinct for up to 10,000 markets.
    record->name = MarketFileName(k).substr(0, 5);
    for (int n = 0; n < kMaxDataRows; ++n) {
      float* row = record->Market_Info[n];
      row[col::date] = dates[n];
      // Of ten equally likely kinds, 0 sets pdi alone, 1 to 4 set both, 5 to 8 set ndi alone and 9
      // sets neither.
      const std::uint64_t kind = random.Below(10);
      if (kind < 5) row[col::pdi] = static_cast<float>(random.Uniform());
      if (kind != 0 && kind != 9) row[col::ndi] = static_cast<float>(random.Uniform());
    }
    if (last == nullptr)
      state.HeadFile = record;
    else
      last->next = record;
    last = record;
  }
}

void SelectMarkets(ProgramState& state, const std::string& dir, const std::vector<std::string>& fileNames) {
  state.paths.dataDir = dir;
  // Keeping the tail preserves the order of fileNames without walking the list for each node.
  FileList* last = nullptr;
  for (const std::string& name : fileNames) {
    FileList* node = state.NewFileNode();
    node->FileName = name;
    if (last == nullptr)
      state.Head = node;
    else
      last->next = node;
    last = node;
  }
}

long long PeakResidentBytes() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in KiB: 2,048 becomes 2,097,152 bytes.
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

}  // namespace bench

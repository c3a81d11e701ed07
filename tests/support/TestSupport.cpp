/*
 * Gives tests a disposable place to work and data to work on: temporary directories, a scoped
 * current directory, generated price files, loaded market state and shell commands. Cleanup hangs
 * on object lifetime, so a TempDir or ScopedCwd must outlive the use of what it provides. The
 * generators draw on no clock or outside randomness, so equal arguments give equal text.
 */
#include "tests/support/TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/CNumbers.h"
#include "base/Paths.h"
#include "marketdata/MarketFile.h"

namespace test {

std::string TempRoot() {
  const char* root = std::getenv("TMPDIR");
  return root != nullptr && *root != '\0' ? root : "/tmp";
}

// OthersCanReach looks only at the directories above a path, so the made-up child "/x", which need
// not exist, brings the root itself into the check.
std::string TempRootOthersCanReach() {
  const std::string root = TempRoot();
  return OthersCanReach(root + "/x") ? root : "/tmp";
}

TempDir::TempDir(const std::string& root) {
  std::string pattern = root + "/orvant-test-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so the buffer must be writable and holds the real name
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// The initializer records the old directory before the body leaves it.
ScopedCwd::ScopedCwd(const std::string& dir) : previous_(CurrentDirectory()) { EnterDirectory(dir); }
ScopedCwd::~ScopedCwd() { EnterDirectory(previous_); }

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string Cwd() { return CurrentDirectory(); }

std::string MarketsDir() { return ORVANT_MARKETS_DIR; }

const std::vector<std::string> kRealMarkets = {"CRUDE.DAT", "DJIA.DAT", "SILVER.DAT", "USDJPY.DAT"};

::testing::AssertionResult RealMarketsPresent() {
  std::string missing;
  for (const std::string& file : kRealMarkets) {
    // With the error code, a path that can't be examined counts as missing instead of throwing, so
    // the message can list every absent file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(MarketsDir() + "/" + file, ec)) missing += " " + file;
  }
  if (missing.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the real market files" << missing << " are not in " << MarketsDir()
                                       << " (the directory ORVANT_MARKETS_DIR named when the build was configured)";
}

std::string FixturesDir() { return ORVANT_FIXTURES_DIR; }

LoadedMarkets::LoadedMarkets(const std::string& dir, const std::vector<std::string>& names) {
  state.paths.dataDir = dir;
  SetMarketList(state, names);
  // Enters the directory that is already current; what matters is the destructor, which returns
  // there whatever the loading made current.
  ScopedCwd keep(Cwd());
  problems = LoadMarketFiles(state);
}

std::vector<float> Dates(const AnalData& record) {
  std::vector<float> dates;
  for (int row = 0; row < DataRows(record); ++row) dates.push_back(record.Market_Info[row][col::date]);
  return dates;
}

std::vector<float> DateRange(int first, int last) {
  std::vector<float> dates;
  for (int date = first; date <= last; ++date) dates.push_back(static_cast<float>(date));
  return dates;
}

std::string SyntheticMarket(int lines, unsigned firstDate, double start, int seed) {
  std::string content;
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1u;
  // Unsigned arithmetic wraps, so a seed repeats its sequence. Sixteen bits of the state divided
  // by 65535 give a value from 0 to 1, both included.
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) & 0xFFFF) / 65535.0;
  };
  double close = start;
  unsigned date = firstDate;
  for (int i = 0; i < lines; ++i) {
    // The open lies within 0.5% of the previous close, and the close within 1.5% of the open. High
    // and low then start from the larger and smaller of the two, so the bar always encloses both.
    const double open = close * (1.0 + (next() - 0.5) * 0.01);
    close = open * (1.0 + (next() - 0.5) * 0.03);
    const double high = std::max(open, close) * (1.0 + next() * 0.01);
    const double low = std::min(open, close) * (1.0 - next() * 0.01);
    content += FormatC("%u    %f    %f    %f    %f\r\n", date, open, high, low, close);
    ++date;
  }
  return content;
}

std::string SameBarsCsv(int days, int firstYear) {
  std::string csv = "Date,Open,High,Low,Close\n";
  // Months of 28 days keep each date valid, and 336 is 12 times 28: day 28 is February 1, day 335
  // December 28, day 336 January 1 of the next year.
  for (int day = 0; day < days; ++day)
    csv += FormatC("%04d-%02d-%02d,10.5,11,9.5,10.25\n", firstYear + day / 336, 1 + day / 28 % 12, 1 + day % 28);
  return csv;
}

bool OthersCanReach(const std::string& path) {
  std::error_code ec;
  std::filesystem::path at = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  // Climbs from the parent to the root, testing each directory before the stop condition, so the
  // root is tested too.
  for (at = at.parent_path();; at = at.parent_path()) {
    const auto perms = std::filesystem::status(at, ec).permissions();
    if (ec || (perms & std::filesystem::perms::others_exec) == std::filesystem::perms::none) return false;
    if (at == at.root_path()) return true;
  }
}

int RunCommand(const std::string& command, std::string* out, std::string* err) {
  TempDir dir;
  const std::string outPath = dir / "out";
  const std::string errPath = dir / "err";
  // The redirections bind to the last command of the line: for "a; b" only the output of b is
  // captured.
  const std::string line = command + " >'" + outPath + "' 2>'" + errPath + "'";
  const int status = std::system(line.c_str());
  if (out != nullptr) *out = ReadFile(outPath);
  if (err != nullptr) *err = ReadFile(errPath);
  if (status == -1) return -1;
  // A signal's number is added to 128, as shells do: 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace test

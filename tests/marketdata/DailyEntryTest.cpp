#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/CNumbers.h"
#include "base/Paths.h"
#include "base/SafeWrite.h"
#include "marketdata/DailyEntry.h"
#include "tests/support/TestSupport.h"

namespace {

DataList Bar(std::uint32_t date, float open, float high, float low, float close) {
  DataList bar;
  bar.date = date;
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  return bar;
}

// A data directory beside a base directory, a program state pointing at both, and the add
// operation run on one file of the data directory.
class DailyEntry : public ::testing::Test {
 protected:
  DailyEntry() : cwd_(base.path()) {
    std::filesystem::create_directory(data);
    state.Base_Path = base.path();
    state.PathBoxData.inputLineData = data;
  }

  std::string File(const std::string& name) const { return data + "/" + name; }
  void Write(const std::string& name, const std::string& content) { test::WriteFile(File(name), content); }
  void CopyFixture(const std::string& name) { Write(name, test::ReadFile(test::FixturesDir() + "/daily/" + name)); }

  AddOutcome Add(const std::string& name, const DataList& bar) {
    state.MarketName = name;
    state.NewData = std::make_unique<DataList>(bar);
    const AddResult result = AddNewData(state, platform);
    // Whatever the outcome: the bar is released, the cursor restored.
    EXPECT_EQ(state.NewData, nullptr);
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_EQ(result.problems.empty(), Added(result.outcome) || result.outcome == AddOutcome::NoBar);
    problems.insert(problems.end(), result.problems.begin(), result.problems.end());
    return result.outcome;
  }

  // The texts and the files of the refusals of every add so far.
  std::vector<std::string> Messages() const { return ProblemTexts(problems); }
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const Problem& problem : problems) files.push_back(problem.file);
    return files;
  }
  // The files of the data directory, hidden ones (a left-over temporary file) included.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data)) names.push_back(entry.path().filename());
    return names;
  }

  test::TempDir base;
  const std::string data = base / "data";
  ProgramState state;
  RecordingPlatform platform;
  Problems problems;

 private:
  test::ScopedCwd cwd_;
};

const char kWindowAfter930607[] =
    "930607    12.500000    13.000000    12.000000    12.750000\r\n"
    "930608    12.300000    1234.560059    45.700001    12.000000\r\n";
const char kWindowFrom930610[] =
    "930610    1.000000    2.000000    3.000000    4.000000\r\n"
    "930614    10.000000    11.000000    9.000000    10.500000\r\n";

TEST_F(DailyEntry, MergesTheBarIntoTheWindowAndNormalisesItsLines) {
  struct Case {
    DataList bar;
    AddOutcome outcome;
    std::string expected;
  };
  const std::string newLine = "930609    1.500000    2.250000    1.000000    2.000000\r\n";
  const std::vector<Case> cases = {
      {Bar(930609, 1.5f, 2.25f, 1, 2), AddOutcome::Inserted,
       std::string(kWindowAfter930607) + newLine + kWindowFrom930610},
      {Bar(930620, 1.5f, 2.25f, 1, 2), AddOutcome::Appended,
       std::string(kWindowAfter930607) + kWindowFrom930610 +
           "930620    1.500000    2.250000    1.000000    2.000000\r\n"},
      {Bar(930608, 1.5f, 2.25f, 1, 2), AddOutcome::Replaced,
       "930607    12.500000    13.000000    12.000000    12.750000\r\n"
       "930608    1.500000    2.250000    1.000000    2.000000\r\n" +
           std::string(kWindowFrom930610)},
      // A date written with a fraction (930610.0) was read as 930610: the bar replaces it.
      {Bar(930610, 7, 8, 6, 7.5f), AddOutcome::Replaced,
       std::string(kWindowAfter930607) + "930610    7.000000    8.000000    6.000000    7.500000\r\n" +
           "930614    10.000000    11.000000    9.000000    10.500000\r\n"},
      {Bar(930607, 12.5f, 13, 12, 12.75f), AddOutcome::Replaced, std::string(kWindowAfter930607) + kWindowFrom930610},
  };
  for (const Case& c : cases) {
    CopyFixture("WINDOW.DAT");
    EXPECT_EQ(Add("WINDOW.DAT", c.bar), c.outcome) << c.bar.date;
    EXPECT_EQ(test::ReadFile(File("WINDOW.DAT")), c.expected) << c.bar.date;
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(test::Cwd(), base.path());
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"WINDOW.DAT"});
}

TEST_F(DailyEntry, ADateBeforeTheWindowIsRefusedAndTheFileUntouched) {
  CopyFixture("WINDOW.DAT");
  const std::string before = test::ReadFile(File("WINDOW.DAT"));
  EXPECT_EQ(Add("WINDOW.DAT", Bar(930606, 1, 2, 3, 4)), AddOutcome::BeforeWindow);
  EXPECT_EQ(Messages(), std::vector<std::string>{"New data not within 60 day window."});
  EXPECT_EQ(Files(), std::vector<std::string>{"WINDOW.DAT"});
  EXPECT_EQ(test::ReadFile(File("WINDOW.DAT")), before);
  EXPECT_EQ(test::Cwd(), base.path());
}

TEST_F(DailyEntry, AnEmptyFileReceivesTheBarAsItsOnlyLine) {
  Write("NEW.DAT", "");
  EXPECT_EQ(Add("NEW.DAT", Bar(930615, 12.5f, 13, 12, 12.75f)), AddOutcome::OnlyBar);
  EXPECT_EQ(test::ReadFile(File("NEW.DAT")), "930615    12.500000    13.000000    12.000000    12.750000\r\n");
}

// 100 lines in a form of their own, so that the head (kept as it was) and the window (written
// again in the program's form) can be told apart.
std::string HundredLines(bool finalLineFeed) {
  std::string content;
  for (int i = 1; i <= 100; ++i)
    content += FormatC("%d %d.5 %d %d %d.25%s", 930000 + i, i, i + 1, i - 1, i, i < 100 || finalLineFeed ? "\r\n" : "");
  return content;
}
std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < content.size()) {
    const std::size_t end = content.find("\r\n", at);
    lines.push_back(content.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? content.size() : end + 2;
  }
  return lines;
}

TEST_F(DailyEntry, TheHeadOfAHundredLineFileIsKeptAsItWas) {
  struct Case {
    bool finalLineFeed;
    std::size_t headLines;
  };
  for (const Case c : {Case{true, 41}, Case{false, 40}}) {
    const std::string original = HundredLines(c.finalLineFeed);
    Write("H.DAT", original);
    ASSERT_EQ(Add("H.DAT", Bar(930101, 1, 2, 3, 4)), AddOutcome::Appended);
    const std::vector<std::string> before = Lines(original);
    const std::vector<std::string> after = Lines(test::ReadFile(File("H.DAT")));
    ASSERT_EQ(after.size(), 101u);
    for (std::size_t i = 0; i < c.headLines; ++i) EXPECT_EQ(after[i], before[i]) << "head line " << i + 1;
    EXPECT_EQ(after[c.headLines],
              FormatC("%zu    %zu.500000    %zu.000000    %zu.000000    %zu.250000", 930000 + c.headLines + 1,
                      c.headLines + 1, c.headLines + 2, c.headLines, c.headLines + 1))
        << "first window line";
    EXPECT_EQ(after[99], "930100    100.500000    101.000000    99.000000    100.250000");
    EXPECT_EQ(after[100], "930101    1.000000    2.000000    3.000000    4.000000");
  }
}

TEST_F(DailyEntry, ADateHeldOnlyInTheHeadIsBeforeTheWindow) {
  const std::string original = HundredLines(true);
  for (std::uint32_t date : {930010u, 930041u}) {
    Write("H.DAT", original);
    EXPECT_EQ(Add("H.DAT", Bar(date, 1, 2, 3, 4)), AddOutcome::BeforeWindow) << date;
    EXPECT_EQ(test::ReadFile(File("H.DAT")), original);
  }
  EXPECT_EQ(Add("H.DAT", Bar(930042, 1, 2, 3, 4)), AddOutcome::Replaced);  // the window's first bar
  EXPECT_EQ(Lines(test::ReadFile(File("H.DAT")))[41], "930042    1.000000    2.000000    3.000000    4.000000");
}

TEST_F(DailyEntry, ALongHeadLineReadInPiecesIsWrittenBackWhole) {
  const std::string comment = "# " + std::string(150, 'x') + " end of a long note";
  std::string content = comment + "\r\n" + HundredLines(true);
  Write("L.DAT", content);
  ASSERT_EQ(Add("L.DAT", Bar(930101, 1, 2, 3, 4)), AddOutcome::Appended);
  const std::string after = test::ReadFile(File("L.DAT"));
  EXPECT_EQ(after.substr(0, comment.size() + 2), comment + "\r\n");
}

TEST_F(DailyEntry, TheLineThatStopsTheParsingAndAllAfterItAreKept) {
  CopyFixture("STOPS.DAT");
  EXPECT_EQ(Add("STOPS.DAT", Bar(930602, 5, 6, 4, 5.5f)), AddOutcome::Replaced);
  EXPECT_EQ(test::ReadFile(File("STOPS.DAT")),
            "930601    1.000000    2.000000    3.000000    4.000000\r\n"
            "930602    5.000000    6.000000    4.000000    5.500000\r\n"
            "930603,1,2,3,4\r\n"
            "930604 1 2 3 4\r\n"
            "notes: checked by hand\r\n"
            "930605 1 2 3 4");
  // A later date goes after the bars that were parsed, before the kept lines.
  CopyFixture("STOPS.DAT");
  EXPECT_EQ(Add("STOPS.DAT", Bar(930606, 1, 1, 1, 1)), AddOutcome::Appended);
  EXPECT_EQ(Lines(test::ReadFile(File("STOPS.DAT")))[2], "930606    1.000000    1.000000    1.000000    1.000000");
}

TEST_F(DailyEntry, ShortLinesAndFewFieldsStopTheParsing) {
  struct Case {
    const char* text;
    bool bar;
  };
  const std::vector<Case> cases = {
      {"930615 12.5 13 12 12.75\n", true},
      {"1 2 3 4 5\n", true},  // ten characters with the line feed
      {"1 2 3 4 5", false},   // nine
      {"930615 12.5 13 12\n", false},
      {"930615\t12.5\t13\t12\t12.75\n", false},  // a tab does not separate
      {"930615,12.5,13,12,12.75\n", false},
      {"   930615   1  2  3  4  extra\n", true},
      {"\n", false},
  };
  for (const Case& c : cases) {
    DataList bar;
    EXPECT_EQ(ParseWindowLine(c.text, bar), c.bar) << c.text;
  }
  DataList bar;
  ASSERT_TRUE(ParseWindowLine("930615.0 12.3 1234.56 45.7 -1\n", bar));
  EXPECT_EQ(bar.date, 930615u);
  EXPECT_EQ(BarLine(bar), "930615    12.300000    1234.560059    45.700001    -1.000000\r\n");
  ASSERT_TRUE(ParseWindowLine("-930615 1 2 3 4\n", bar));
  EXPECT_EQ(bar.date, 0u);  // digits only: a sign is not one
}

TEST_F(DailyEntry, AFileThatARewriteWouldNotReproduceIsRefused) {
  struct Case {
    std::string content;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"930601 1 2 3 4\r\n\x1a"
       "930602 1 2 3 4\r\n",
       "Market file ODD.DAT holds data after an end-of-file mark (Ctrl-Z); it was not changed."},
      {"930601 1 2 3 4\r\n\x1a\x1a",
       "Market file ODD.DAT holds data after an end-of-file mark (Ctrl-Z); it was not changed."},
      {std::string("930601 1 2 3 4\r\n930602 1 2\0 3 4\r\n", 33),
       "Market file ODD.DAT contains a NUL byte; it was not changed."},
      {std::string("930601 1 2 3 4\r\n\0", 17), "Market file ODD.DAT contains a NUL byte; it was not changed."},
  };
  for (const Case& c : cases) {
    problems.clear();
    Write("ODD.DAT", c.content);
    EXPECT_EQ(Add("ODD.DAT", Bar(930610, 1, 2, 3, 4)), AddOutcome::Unreadable);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(test::ReadFile(File("ODD.DAT")), c.content);
    EXPECT_EQ(test::Cwd(), base.path());
  }
}

TEST_F(DailyEntry, AFinalCtrlZAloneIsAnEndMarkAndTheFileIsRewritten) {
  Write("Z.DAT", "930601 1 2 3 4\r\n\x1a");
  EXPECT_EQ(Add("Z.DAT", Bar(930602, 1, 2, 3, 4)), AddOutcome::Appended);
  EXPECT_EQ(test::ReadFile(File("Z.DAT")),
            "930601    1.000000    2.000000    3.000000    4.000000\r\n"
            "930602    1.000000    2.000000    3.000000    4.000000\r\n");
}

// Makes one step of a file replacement fail.
class FailingOps : public FileOps {
 public:
  explicit FailingOps(std::string step) : step_(std::move(step)) {}
  ~FailingOps() override { SetFileOps(nullptr); }
  int CreateTemp(int dir, std::string& name) override {
    if (step_ == "create") {
      errno = ENOSPC;
      return -1;
    }
    return FileOps::CreateTemp(dir, name);
  }
  bool Write(int fd, const char* data, std::size_t size) override {
    if (step_ != "write") return FileOps::Write(fd, data, size);
    FileOps::Write(fd, data, size / 2);  // half written, then the disk is full
    errno = ENOSPC;
    return false;
  }
  bool Sync(int fd) override {
    if (step_ != "sync") return FileOps::Sync(fd);
    errno = EIO;
    return false;
  }
  bool Rename(int dir, const std::string& from, const std::string& to) override {
    if (step_ != "rename") return FileOps::Rename(dir, from, to);
    errno = EXDEV;
    return false;
  }

 private:
  std::string step_;
};

TEST_F(DailyEntry, AFailingRewriteLeavesTheFileByteForByteAsItWas) {
  const std::string original = HundredLines(false);
  for (const char* step : {"create", "write", "sync", "rename"}) {
    problems.clear();
    Write("H.DAT", original);
    FailingOps ops(step);
    SetFileOps(&ops);
    EXPECT_EQ(Add("H.DAT", Bar(930101, 1, 2, 3, 4)), AddOutcome::WriteFailed) << step;
    SetFileOps(nullptr);
    EXPECT_EQ(test::ReadFile(File("H.DAT")), original) << step;
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"H.DAT"}) << step;  // no temporary file left
    ASSERT_EQ(Messages().size(), 1u) << step;
    EXPECT_EQ(Messages()[0].rfind("Could not write market file H.DAT: ", 0), 0u) << Messages()[0];
    EXPECT_EQ(test::Cwd(), base.path());
  }
}

TEST_F(DailyEntry, NoNameAMissingFileAndAMissingDirectoryAreRefused) {
  const std::string other = base / "G.DAT";  // the same name in the base directory
  test::WriteFile(other, "930601 1 2 3 4\r\n");
  EXPECT_EQ(Add("        ", Bar(930602, 1, 2, 3, 4)), AddOutcome::NoMarket);
  EXPECT_EQ(Add("", Bar(930602, 1, 2, 3, 4)), AddOutcome::NoMarket);
  EXPECT_EQ(Add("G.DAT", Bar(930602, 1, 2, 3, 4)), AddOutcome::ImproperName);
  EXPECT_EQ(test::Cwd(), base.path());  // the base directory is current again
  std::filesystem::create_directory(File("SUB"));
  EXPECT_EQ(Add("SUB", Bar(930602, 1, 2, 3, 4)), AddOutcome::ImproperName);
  state.PathBoxData.inputLineData = base / "gone";
  EXPECT_EQ(Add("G.DAT", Bar(930602, 1, 2, 3, 4)), AddOutcome::ImproperName);
  EXPECT_EQ(test::ReadFile(other), "930601 1 2 3 4\r\n");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"No market selected.", "No market selected.", "Improper file name.",
                                                  "Improper file name.", "Improper file name."}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"", "", "G.DAT", "SUB", "G.DAT"}));
  EXPECT_EQ(platform.waitShown, 5);
}

TEST_F(DailyEntry, MergeLinksTheNewBarBetweenItsNeighbours) {
  DataList bars[3] = {Bar(930601, 1, 1, 1, 1), Bar(930603, 3, 3, 3, 3), Bar(930605, 5, 5, 5, 5)};
  bars[0].next = &bars[1];
  bars[1].next = &bars[2];
  DataList* first = &bars[0];
  DataList bar = Bar(930604, 4, 4, 4, 4);
  EXPECT_EQ(MergeBar(first, bar), AddOutcome::Inserted);
  EXPECT_EQ(first, &bars[0]);
  EXPECT_EQ(bars[1].next, &bar);
  EXPECT_EQ(bar.next, &bars[2]);
  DataList* none = nullptr;
  EXPECT_EQ(MergeBar(none, bar), AddOutcome::OnlyBar);
  EXPECT_EQ(none, &bar);
}

TEST_F(DailyEntry, ARealMarketFileKeepsItsHeadAndGainsOneLine) {
  ASSERT_TRUE(test::RealMarketsPresent());
  const std::string original = test::ReadFile(test::MarketsDir() + "/CRUDE.DAT");
  Write("CRUDE.DAT", original);
  const std::vector<std::string> before = Lines(original);
  ASSERT_EQ(Add("CRUDE.DAT", Bar(999999, 1, 2, 0.5f, 1.5f)), AddOutcome::Appended);
  const std::string after = test::ReadFile(File("CRUDE.DAT"));
  const std::vector<std::string> lines = Lines(after);
  ASSERT_EQ(lines.size(), before.size() + 1);
  const std::size_t head = before.size() + 1 - 60;  // the file ends with a line feed
  for (std::size_t i = 0; i < head; ++i) ASSERT_EQ(lines[i], before[i]) << i;
  EXPECT_EQ(lines.back(), "999999    1.000000    2.000000    0.500000    1.500000");
}

}  // namespace

namespace {

// A second writer: the add waits for its lock, then merges into what that writer left; one
// that keeps the lock for the whole wait makes the add refuse, changing nothing.
TEST_F(DailyEntry, AnotherWriterIsWaitedForOrTheAddIsRefused) {
  Write("G.DAT", "930601 1 2 1 1\r\n");
  int held = ::open(File("G.DAT").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ReplaceFile(File("G.DAT"), "930601 1 2 1 1\r\n930602 1 2 1 1\r\n", SyncPolicy::Synced);
    ::close(held);
  });
  EXPECT_EQ(Add("G.DAT", Bar(930603, 1, 2, 1, 1)), AddOutcome::Appended);
  other.join();
  EXPECT_EQ(test::ReadFile(File("G.DAT")),
            "930601    1.000000    2.000000    1.000000    1.000000\r\n"
            "930602    1.000000    2.000000    1.000000    1.000000\r\n"
            "930603    1.000000    2.000000    1.000000    1.000000\r\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  const std::string before = test::ReadFile(File("G.DAT"));
  held = ::open(File("G.DAT").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(Add("G.DAT", Bar(930604, 1, 2, 1, 1)), AddOutcome::Busy);
  ::close(held);
  EXPECT_EQ(Messages(), std::vector<std::string>{"G.DAT is being changed by another program."});
  EXPECT_EQ(test::ReadFile(File("G.DAT")), before);
  EXPECT_EQ(test::Cwd(), base.path());
}

}  // namespace

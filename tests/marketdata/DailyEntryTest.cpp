/*
 * Adds one daily bar at a time to market files in a temporary data directory and checks the
 * outcome, the problems reported and the bytes of the file afterwards. The fixture's Add passes
 * the bar to AddNewData through the program state, checks what must hold after any outcome, and
 * collects the problems for Messages and Files. FailingOps breaks one step of the file
 * replacement, and a lock held by the test stands for a second writer. A few tests call
 * ParseWindowLine, BarLine and MergeBar directly.
 */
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
  // The member base is declared before data and cwd_, so the directory exists when the other two
  // are initialised from it. Members are destroyed in reverse, so cwd_ goes before the directory
  // it refers to.
  DailyEntry() : cwd_(base.path()) {
    std::filesystem::create_directory(data);
    state.Base_Path = base.path();
    // The data directory is not the current one. A name looked up in the current directory instead
    // of dataDir would therefore miss the file or hit another one.
    state.paths.dataDir = data;
  }

  std::string File(const std::string& name) const { return data + "/" + name; }
  void Write(const std::string& name, const std::string& content) { test::WriteFile(File(name), content); }
  void CopyFixture(const std::string& name) { Write(name, test::ReadFile(test::FixturesDir() + "/daily/" + name)); }

  // Runs one add and returns its outcome. The problems pile up in the fixture over several adds,
  // so a test that compares the whole list for each case clears it first.
  AddOutcome Add(const std::string& name, const DataList& bar) {
    state.MarketName = name;
    // The state owns the bar from here on. AddNewData has to release it on success and on refusal
    // alike, or a later add could find a stale bar.
    state.NewData = std::make_unique<DataList>(bar);
    const AddResult result = AddNewData(state, platform);
    // Whatever the outcome: the bar is released, the cursor restored.
    EXPECT_EQ(state.NewData, nullptr);
    EXPECT_EQ(platform.waitDepth, 0);
    // A problem is reported exactly when the bar was not added, NoBar excepted: that outcome comes
    // without a problem.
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
    // The order of a directory iterator is unspecified, so the result suits comparisons with a
    // single expected file.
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

// The lines the merge does not change stay as they were, digits and all.
const char kWindowAfter930607[] =
    "930607 12.5 13 12 12.75\r\n"
    "930608 12.3 1234.56 45.7 12\r\n";
// The fraction in 930610.0 would be lost if the line were written anew, so it shows whether the
// merge copied the line or formatted it.
const char kWindowFrom930610[] =
    "930610.0 1 2 3 4\r\n"
    "930614    10.000000    11.000000    9.000000    10.500000\r\n";

// Each case starts from a fresh copy of the fixture, whose dates are 930607, 930608, 930610 and
// 930614. So 930609 falls into a gap, 930620 goes after the end, and the other three dates are
// replaced where they stand.
TEST_F(DailyEntry, MergesTheBarIntoTheWindowAndKeepsTheOtherLinesAsTheyWere) {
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
       "930607 12.5 13 12 12.75\r\n"
       "930608    1.500000    2.250000    1.000000    2.000000\r\n" +
           std::string(kWindowFrom930610)},
      // A date written with a fraction (930610.0) was read as 930610: the bar replaces it.
      {Bar(930610, 7, 8, 6, 7.5f), AddOutcome::Replaced,
       std::string(kWindowAfter930607) + "930610    7.000000    8.000000    6.000000    7.500000\r\n" +
           "930614    10.000000    11.000000    9.000000    10.500000\r\n"},
      {Bar(930607, 12.5f, 13, 12, 12.75f), AddOutcome::Replaced,
       "930607    12.500000    13.000000    12.000000    12.750000\r\n930608 12.3 1234.56 45.7 12\r\n" +
           std::string(kWindowFrom930610)},
  };
  for (const Case& c : cases) {
    CopyFixture("WINDOW.DAT");
    EXPECT_EQ(Add("WINDOW.DAT", c.bar), c.outcome) << c.bar.date;
    // Replacing 930607 with the prices it already has still changes its text, from 12.5 to
    // 12.500000: the line of the new bar is formatted, its neighbours are copied.
    EXPECT_EQ(test::ReadFile(File("WINDOW.DAT")), c.expected) << c.bar.date;
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(test::Cwd(), base.path());
  // Hidden names are listed too, so a temporary file that outlived one of the five rewrites would
  // show up here.
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"WINDOW.DAT"});
}

TEST_F(DailyEntry, ADateBeforeTheWindowIsRefusedAndTheFileUntouched) {
  CopyFixture("WINDOW.DAT");
  const std::string before = test::ReadFile(File("WINDOW.DAT"));
  // The first bar of the window is 930607, so a bar one day earlier has no place in it, even
  // though nothing precedes the window in this file.
  EXPECT_EQ(Add("WINDOW.DAT", Bar(930606, 2, 3, 1, 2)), AddOutcome::BeforeWindow);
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

// 100 lines in a form of their own, which the merge keeps in the head and in the window alike.
// The date of line i (from 1) of the hundred lines: 28 days a month from 1 January 1993.
std::uint32_t HundredDate(int i) {
  return static_cast<std::uint32_t>(930000 + (1 + (i - 1) / 28) * 100 + 1 + (i - 1) % 28);
}
// Prices such as 7.5 and 7.25 are not in the six-decimal form that the merge writes, so a line
// formatted anew differs from its original. Without finalLineFeed the last line ends at its last
// digit.
std::string HundredLines(bool finalLineFeed) {
  std::string content;
  for (int i = 1; i <= 100; ++i)
    content +=
        FormatC("%u %d.5 %d %d %d.25%s", HundredDate(i), i, i + 1, i - 1, i, i < 100 || finalLineFeed ? "\r\n" : "");
  return content;
}
constexpr std::uint32_t kAfterHundred = 930501;
// The rest after the last CR LF counts as a line too, since some files here end without one.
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
    ASSERT_EQ(Add("H.DAT", Bar(kAfterHundred, 2, 3, 1, 2)), AddOutcome::Appended);
    const std::vector<std::string> before = Lines(original);
    const std::vector<std::string> after = Lines(test::ReadFile(File("H.DAT")));
    ASSERT_EQ(after.size(), 101u);
    for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    EXPECT_EQ(after[100], "930501    2.000000    3.000000    1.000000    2.000000");
  }
}

TEST_F(DailyEntry, ADateHeldOnlyInTheHeadIsBeforeTheWindow) {
  const std::string original = HundredLines(true);
  for (std::uint32_t date : {HundredDate(10), HundredDate(41)}) {
    Write("H.DAT", original);
    EXPECT_EQ(Add("H.DAT", Bar(date, 2, 3, 1, 2)), AddOutcome::BeforeWindow) << date;
    EXPECT_EQ(test::ReadFile(File("H.DAT")), original);
  }
  EXPECT_EQ(Add("H.DAT", Bar(HundredDate(42), 2, 3, 1, 2)), AddOutcome::Replaced);  // the window's first bar
  EXPECT_EQ(Lines(test::ReadFile(File("H.DAT")))[41], "930214    2.000000    3.000000    1.000000    2.000000");
}

// The note has 2 + 150 + 19 = 171 characters, far above the 78 allowed in a window line. The limit
// does not apply to it, because with 100 bars after it the note lies in the head.
TEST_F(DailyEntry, ALongHeadLineReadInPiecesIsWrittenBackWhole) {
  const std::string comment = "# " + std::string(150, 'x') + " end of a long note";
  std::string content = comment + "\r\n" + HundredLines(true);
  Write("L.DAT", content);
  ASSERT_EQ(Add("L.DAT", Bar(kAfterHundred, 2, 3, 1, 2)), AddOutcome::Appended);
  const std::string after = test::ReadFile(File("L.DAT"));
  EXPECT_EQ(after.substr(0, comment.size() + 2), comment + "\r\n");
}

// A window the merge would damage is refused with the line that shows it, the file byte for
// byte as it was; blank lines are not lines and stay where they are.
TEST_F(DailyEntry, AWindowTheMergeWouldDamageIsRefused) {
  const std::string bars = "930601 1 2 0.5 1\r\n930602 1 2 0.5 1\r\n";
  const struct {
    std::string content, message;
  } cases[] = {
      {bars + "930603 " + std::string(72, '1') + " 2 0.5 1\r\n", "line 3 is longer than 78 characters"},
      {bars + "930603 1 2 0.5 " + std::string(64, '1') + "\r\n", "line 3 is longer than 78 characters"},
      {bars + "930603 1 2 0.5 " + std::string(64, '1'), "line 3 is longer than 78 characters"},  // the last
      {"Date Open High Low Close\r\n" + bars, "line 1 is not a daily bar"},
      {bars + "hello world this is not data\r\n", "line 3 is not a daily bar"},
      {bars + "930603 0x10 2 0.5 1\r\n", "line 3 is not a daily bar"},
      {bars + "930603 1 2 inf 1\r\n", "line 3 is not a daily bar"},
      {bars + "930603 1 2\r\n", "line 3 is not a daily bar"},
      {"930601,1,2,0.5,1\r\n",
       "line 1 separates its fields with commas, tabs or backslashes, which Add Daily Data "
       "does not write"},
      {bars + "930603\t1\t2\t0.5\t1\r\n",
       "line 3 separates its fields with commas, tabs or backslashes, which "
       "Add Daily Data does not write"},
  };
  for (const auto& c : cases) {
    // Messages is compared as a whole list below, so the problem of the previous case must go
    // first.
    problems.clear();
    Write("BAD.DAT", c.content);
    EXPECT_EQ(Add("BAD.DAT", Bar(930610, 2, 3, 1, 2)), AddOutcome::Unreadable) << c.content;
    EXPECT_EQ(Messages(), std::vector<std::string>{"Market file BAD.DAT: " + c.message + "; it was not changed."});
    EXPECT_EQ(test::ReadFile(File("BAD.DAT")), c.content);
  }
  // A line of 78 characters is one read with its line feed; blank lines stay in their places.
  const std::string longest = "930603 1 2 0.5 " + std::string(63, '1');
  // The prefix has 15 characters, so 63 digits make 78, the longest line accepted, while the 64
  // digits in the cases above make 79.
  ASSERT_EQ(longest.size(), 78u);
  Write("OK.DAT", bars + "\r\n  \r\n" + longest + "\r\n\r\n");
  // The new bar goes directly after the last bar and before the blank line that ends the file, so
  // that blank line stays last.
  EXPECT_EQ(Add("OK.DAT", Bar(930604, 2, 3, 1, 2)), AddOutcome::Appended);
  EXPECT_EQ(test::ReadFile(File("OK.DAT")),
            bars + "\r\n  \r\n" + longest + "\r\n930604    2.000000    3.000000    1.000000    2.000000\r\n\r\n");
}

// A volume column is kept: on the lines the merge leaves, and on the line of the bar it replaces.
TEST_F(DailyEntry, ExtraFieldsAreKept) {
  // The replaced line keeps what follows its fifth field, including the two blanks before 13000.
  // The last line has no line end and must not gain one from a replacement further up.
  Write("V.DAT", "930601 1 2 0.5 1 12000\r\n930602 1 2 0.5 1  13000 x\r\n930603 1 2 0.5 1 14000");
  EXPECT_EQ(Add("V.DAT", Bar(930602, 5, 6, 4, 5.5f)), AddOutcome::Replaced);
  EXPECT_EQ(test::ReadFile(File("V.DAT")),
            "930601 1 2 0.5 1 12000\r\n930602    5.000000    6.000000    4.000000    5.500000  13000 x\r\n"
            "930603 1 2 0.5 1 14000");
  // Now the bar goes after the line without a line end: 14000 must stay on its own line, and the
  // new bar has no extra field.
  EXPECT_EQ(Add("V.DAT", Bar(930604, 5, 6, 4, 5.5f)), AddOutcome::Appended);
  EXPECT_EQ(Lines(test::ReadFile(File("V.DAT")))[2], "930603 1 2 0.5 1 14000");
  EXPECT_EQ(Lines(test::ReadFile(File("V.DAT")))[3], "930604    5.000000    6.000000    4.000000    5.500000");
  // Where the kept fields would make the line too long for one read, nothing is changed.
  const std::string before = "930605 1 2 0.5 1 " + std::string(40, '9') + "\r\n";
  // The old line fits with 17 + 40 = 57 characters. The new one would take 6 + 4 * 12 = 54 for the
  // bar, then a blank and the 40 digits: 95, above 78.
  Write("V.DAT", before);
  EXPECT_EQ(Add("V.DAT", Bar(930605, 5, 6, 4, 5.5f)), AddOutcome::BadBar);
  EXPECT_EQ(Messages().back(), "The new bar was not added: its line would be longer than 78 characters.");
  EXPECT_EQ(test::ReadFile(File("V.DAT")), before);
}

// A date held twice: the bar where the merge's walk stops takes the prices, the other line stays
// as it was. (Found by the merge's fuzz harness.)
TEST_F(DailyEntry, OfADateHeldTwiceTheFirstTakesThePrices) {
  Write("D.DAT", "930601 1 2 0.5 1\r\n930602 1 2 0.5 1\r\n930602 3 4 2 3\r\n");
  EXPECT_EQ(Add("D.DAT", Bar(930602, 5, 6, 4, 5)), AddOutcome::Replaced);
  EXPECT_EQ(test::ReadFile(File("D.DAT")),
            "930601 1 2 0.5 1\r\n930602    5.000000    6.000000    4.000000    5.000000\r\n930602 3 4 2 3\r\n");
}

// The new bar itself: a day of the calendar, prices above 0 within the bar, a line that fits.
TEST_F(DailyEntry, ANewBarThatIsNotOneIsRefused) {
  // The prices are judged as they would be written: 1e-30 is above 0 but prints as 0.000000 and is
  // refused. For 2, 1, 3, 2 the open is outside the bar as well, yet the high below the low is
  // what gets reported. 2e7 prints with 15 characters, so its line would need 6 + 4 * (4 + 15) =
  // 82.
  const struct {
    DataList bar;
    std::string reason;
  } cases[] = {
      {Bar(991332, 2, 3, 1, 2), "the date 991332 is not a day of the calendar"},
      {Bar(930229, 2, 3, 1, 2), "the date 930229 is not a day of the calendar"},
      {Bar(930600, 2, 3, 1, 2), "the date 930600 is not a day of the calendar"},
      {Bar(930615, 0, 3, 1, 2), "the open 0.000000 is not above 0"},
      {Bar(930615, 2, 3, -1, 2), "the low -1.000000 is not above 0"},
      {Bar(930615, 2, 3, 1e-30f, 2), "the low 0.000000 is not above 0"},
      {Bar(930615, 3e38f, 3e38f, 3e38f, 3e38f), "its line would be longer than 78 characters"},
      {Bar(930615, 2, 1, 3, 2), "the high 1.000000 is below the low 3.000000"},
      {Bar(930615, 4, 3, 1, 2), "the open 4.000000 is outside the bar, from the low 1.000000 to the high 3.000000"},
      {Bar(930615, 2, 3, 1, 0.5f), "the close 0.500000 is outside the bar, from the low 1.000000 to the high 3.000000"},
      {Bar(930615, 2e7f, 3e7f, 1e7f, 2e7f), "its line would be longer than 78 characters"},
  };
  const std::string before = "930601 1 2 0.5 1\r\n";
  for (const auto& c : cases) {
    problems.clear();
    Write("N.DAT", before);
    EXPECT_EQ(Add("N.DAT", c.bar), AddOutcome::BadBar) << c.reason;
    EXPECT_EQ(Messages(), std::vector<std::string>{"The new bar was not added: " + c.reason + "."});
    // The file holds a valid bar dated before most of these, so a refusal comes from the new bar
    // alone and must leave that line as it was.
    EXPECT_EQ(test::ReadFile(File("N.DAT")), before);
  }
  // The refused adds left the file with its one bar of 930601, so this one is appended. Open,
  // high, low and close may be equal: the limits of the bar are inclusive.
  EXPECT_EQ(Add("N.DAT", Bar(960229, 1, 1, 1, 1)), AddOutcome::Appended);  // a leap day, a bar of one price
}

// The parser judges the form of a line, not its sense: 1 2 3 4 5 passes although 1 is no day of
// the calendar. A line needs at least ten characters, its line feed counted.
TEST_F(DailyEntry, AWindowLineIsABarOfFiveFieldsSeparatedByBlanks) {
  struct Case {
    const char* text;
    bool bar;
  };
  const std::vector<Case> cases = {
      {"930615 12.5 13 12 12.75\n", true},
      {"930615 12.5 13 12 0x10\n", false},  // decimal numbers only
      {"930615 12.5 13 nan 12\n", false},
      {"930615 12.5 13 12 1e3\n", true},
      {"93061a 12.5 13 12 12\n", false},
      {"hello world this is not data\n", false},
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
  // A price of -1 is read without complaint here; the check for prices above 0 belongs to the new
  // bar.
  ASSERT_TRUE(ParseWindowLine("930615.0 12.3 1234.56 45.7 -1\n", bar));
  EXPECT_EQ(bar.date, 930615u);
  // The prices are floats, so 1234.56 comes back as 1234.560059 and 45.7 as 45.700001. This is why
  // the merge copies the lines it does not change instead of formatting them again.
  EXPECT_EQ(BarLine(bar), "930615    12.300000    1234.560059    45.700001    -1.000000\r\n");
  EXPECT_FALSE(ParseWindowLine("-930615 1 2 3 4\n", bar));  // digits only: a sign is not one
}

TEST_F(DailyEntry, AFileThatARewriteWouldNotReproduceIsRefused) {
  struct Case {
    std::string content;
    std::string message;
  };
  // The strings with a NUL byte are given their lengths, 33 and 17, because a plain literal would
  // end at the NUL. The literal is broken after \x1a because a hexadecimal escape would otherwise
  // take in the digits that follow it.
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
    EXPECT_EQ(Add("ODD.DAT", Bar(930610, 2, 3, 1, 2)), AddOutcome::Unreadable);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(test::ReadFile(File("ODD.DAT")), c.content);
    EXPECT_EQ(test::Cwd(), base.path());
  }
}

// A single Ctrl-Z with nothing behind it is accepted, unlike the two in a row above. The rewritten
// file no longer has the mark, so the new bar is its last line.
TEST_F(DailyEntry, AFinalCtrlZAloneIsAnEndMarkAndTheFileIsRewritten) {
  Write("Z.DAT", "930601 1 2 3 4\r\n\x1a");
  EXPECT_EQ(Add("Z.DAT", Bar(930602, 2, 3, 1, 2)), AddOutcome::Appended);
  EXPECT_EQ(test::ReadFile(File("Z.DAT")),
            "930601 1 2 3 4\r\n"
            "930602    2.000000    3.000000    1.000000    2.000000\r\n");
}

// Makes one step of a file replacement fail.
class FailingOps : public FileOps {
 public:
  explicit FailingOps(std::string step) : step_(std::move(step)) {}
  // Takes the pointer to this object back out, so that none is left behind if a test leaves the
  // scope before its own reset.
  ~FailingOps() override { SetFileOps(nullptr); }
  // The temporary file is never made, so nothing has to be removed after this failure. Steps that
  // are not the chosen one go to the real operations.
  int CreateTemp(int dir, std::string& name) override {
    if (step_ == "create") {
      errno = ENOSPC;
      return -1;
    }
    return FileOps::CreateTemp(dir, name);
  }
  bool Write(int fd, const char* data, std::size_t size) override {
    if (step_ != "write") return FileOps::Write(fd, data, size);
    // Leaves half of the data in the temporary file, so the caller has something incomplete to
    // remove and must not rename it over the market file.
    FileOps::Write(fd, data, size / 2);  // half written, then the disk is full
    errno = ENOSPC;
    return false;
  }
  // The data is written in full by now, but a failed sync means it may not have reached the disk,
  // so the replacement has to be given up.
  bool Sync(int fd) override {
    if (step_ != "sync") return FileOps::Sync(fd);
    errno = EIO;
    return false;
  }
  // The last step: the temporary file is complete and must still be removed, while the market file
  // keeps its old content.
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
  // The steps in the order a replacement goes through them, each failing in a run of its own on
  // the same original.
  for (const char* step : {"create", "write", "sync", "rename"}) {
    problems.clear();
    Write("H.DAT", original);
    FailingOps ops(step);
    SetFileOps(&ops);
    EXPECT_EQ(Add("H.DAT", Bar(kAfterHundred, 2, 3, 1, 2)), AddOutcome::WriteFailed) << step;
    // Back to the ordinary operations before the results are read and the next case begins.
    SetFileOps(nullptr);
    EXPECT_EQ(test::ReadFile(File("H.DAT")), original) << step;
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"H.DAT"}) << step;  // no temporary file left
    ASSERT_EQ(Messages().size(), 1u) << step;
    // Searching from position 0 with rfind tests for a prefix. What follows depends on the error
    // of the step and is not compared.
    EXPECT_EQ(Messages()[0].rfind("Could not write market file H.DAT: ", 0), 0u) << Messages()[0];
    EXPECT_EQ(test::Cwd(), base.path());
  }
}

TEST_F(DailyEntry, NoNameAMissingFileAndAMissingDirectoryAreRefused) {
  // The current directory is the base directory, so a lookup that ignored dataDir would find this
  // file and change it. Its content is checked again after the last add.
  const std::string other = base / "G.DAT";  // the same name in the base directory
  test::WriteFile(other, "930601 1 2 3 4\r\n");
  // A name made of blanks counts as no name, the same as an empty one.
  EXPECT_EQ(Add("        ", Bar(930602, 2, 3, 1, 2)), AddOutcome::NoMarket);
  EXPECT_EQ(Add("", Bar(930602, 2, 3, 1, 2)), AddOutcome::NoMarket);
  EXPECT_EQ(Add("G.DAT", Bar(930602, 2, 3, 1, 2)), AddOutcome::ImproperName);
  EXPECT_EQ(test::Cwd(), base.path());  // the base directory is current again
  // A directory can be opened under a name too, but it is not a market file.
  std::filesystem::create_directory(File("SUB"));
  EXPECT_EQ(Add("SUB", Bar(930602, 2, 3, 1, 2)), AddOutcome::ImproperName);
  // With the whole data directory gone, the add must not fall back to the G.DAT in the current
  // directory.
  state.paths.dataDir = base / "gone";
  EXPECT_EQ(Add("G.DAT", Bar(930602, 2, 3, 1, 2)), AddOutcome::ImproperName);
  EXPECT_EQ(test::ReadFile(other), "930601 1 2 3 4\r\n");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"No market selected.", "No market selected.", "Improper file name.",
                                                  "Improper file name.", "Improper file name."}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"", "", "G.DAT", "SUB", "G.DAT"}));
  // Five adds were made and the wait cursor was shown five times, so a refused add shows it as
  // well.
  EXPECT_EQ(platform.waitShown, 5);
}

// The bars live on the stack: MergeBar links nodes that belong to its caller and changes the head
// pointer when the new bar comes first. 930604 belongs between 930603 and 930605, so bars[1] and
// the new bar are the two nodes whose links change.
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
  // An empty list is a null head pointer, which MergeBar sets to the new bar.
  EXPECT_EQ(MergeBar(none, bar), AddOutcome::OnlyBar);
  EXPECT_EQ(none, &bar);
}

// Repeats the head and window checks on a real file: each old line must come back unchanged,
// wherever the window starts.
TEST_F(DailyEntry, ARealMarketFileKeepsItsHeadAndGainsOneLine) {
  ASSERT_TRUE(test::RealMarketsPresent());
  const std::string original = test::ReadFile(test::MarketsDir() + "/CRUDE.DAT");
  Write("CRUDE.DAT", original);
  const std::vector<std::string> before = Lines(original);
  // The last day that a two-digit year of the 1900s can name, so it sorts after the file's own
  // bars and is appended.
  ASSERT_EQ(Add("CRUDE.DAT", Bar(991231, 1, 2, 0.5f, 1.5f)), AddOutcome::Appended);
  const std::string after = test::ReadFile(File("CRUDE.DAT"));
  const std::vector<std::string> lines = Lines(after);
  ASSERT_EQ(lines.size(), before.size() + 1);
  for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(lines[i], before[i]) << i;
  EXPECT_EQ(lines.back(), "991231    1.000000    2.000000    0.500000    1.500000");
}

}  // namespace

namespace {

// A second writer: the add waits for its lock, then merges into what that writer left; one
// that keeps the lock for the whole wait makes the add refuse, changing nothing.
TEST_F(DailyEntry, AnotherWriterIsWaitedForOrTheAddIsRefused) {
  // A flock lock belongs to the open file description, not to the process, so this descriptor
  // blocks the add although both run in the same program.
  Write("G.DAT", "930601 1 2 1 1\r\n");
  int held = ::open(File("G.DAT").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Holds the lock for 300 ms after the add may have started, then puts in a file with one more
  // bar and closes the descriptor, which gives up the lock.
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ReplaceFile(File("G.DAT"), "930601 1 2 1 1\r\n930602 1 2 1 1\r\n", SyncPolicy::Synced);
    ::close(held);
  });
  // The add has to read the file after its wait. Content read before it would lack 930602, and
  // writing that back would lose the other writer's bar.
  EXPECT_EQ(Add("G.DAT", Bar(930603, 1, 2, 1, 1)), AddOutcome::Appended);
  // The thread uses held by reference, so it must be finished before held is assigned again below.
  other.join();
  EXPECT_EQ(test::ReadFile(File("G.DAT")),
            "930601 1 2 1 1\r\n930602 1 2 1 1\r\n"
            "930603    1.000000    2.000000    1.000000    1.000000\r\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  const std::string before = test::ReadFile(File("G.DAT"));
  held = ::open(File("G.DAT").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // This time nobody gives up the lock while the add runs, since the descriptor is closed after it
  // returns. The wait must therefore end by itself, with Busy.
  EXPECT_EQ(Add("G.DAT", Bar(930604, 1, 2, 1, 1)), AddOutcome::Busy);
  ::close(held);
  EXPECT_EQ(Messages(), std::vector<std::string>{"G.DAT is being changed by another program."});
  EXPECT_EQ(test::ReadFile(File("G.DAT")), before);
  EXPECT_EQ(test::Cwd(), base.path());
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/DosTextReader.h"
#include "marketdata/MarketFile.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace {

// `count` daily bars "DATE 1 2 0.5 1.5", dates from `firstDate` on, each line ended by `end`.
std::string Bars(int count, int firstDate = 1, const std::string& end = "\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(firstDate + i) + " 1 2 0.5 1.5" + end;
  return text;
}

// A program run whose data directory is a fresh directory.
class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() : cwd_(base_.path()) { state_.paths.dataDir = data_.path(); }

  void Write(const std::string& name, const std::string& content) { test::WriteFile(data_ / name, content); }
  void Select(const std::vector<std::string>& files) { SetMarketList(state_, files); }
  // Loads `content` as the one selected market and returns its record.
  const AnalData& LoadOne(const std::string& content) {
    Write("M.DAT", content);
    Select({"M.DAT"});
    const Problems problems = LoadMarketFiles(state_);
    EXPECT_TRUE(problems.empty()) << ProblemText(problems.front());
    EXPECT_NE(state_.HeadFile, nullptr);
    return *state_.HeadFile;
  }
  std::vector<std::string> MarketList() const {
    std::vector<std::string> names;
    for (const FileList* node = state_.Head; node != nullptr; node = node->next) names.push_back(node->FileName);
    return names;
  }
  std::vector<std::string> AnalysisList() const {
    std::vector<std::string> names;
    for (const AnalData* record = state_.HeadFile; record != nullptr; record = record->next)
      names.push_back(record->name);
    return names;
  }

  test::TempDir base_;
  test::TempDir data_;
  test::ScopedCwd cwd_;
  ProgramState state_;
};

TEST(MarketFileReads, CountTheReadsUpToTheOneThatMeetsTheEnd) {
  const std::string line80(80, '7');
  const struct {
    std::string content;
    std::int64_t reads;
  } cases[] = {
      {Bars(48), 49},
      {Bars(47), 48},
      {Bars(47) + "48 1 2 0.5 1.5", 48},  // the last line has no line feed
      {"", 1},
      {"\n\n", 3},                   // blank lines count
      {line80 + "\n", 3},            // 80 characters, then the lone line feed
      {line80.substr(1) + "\n", 2},  // 79 characters and the line feed fit one read
      {line80 + line80 + "x\n", 4},
      {Bars(3, 1, "\r\n"), 4},            // carriage returns are dropped
      {Bars(3) + "\x1a" + Bars(100), 4},  // Ctrl-Z ends the file
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    test::WriteFile(dir / "F.DAT", c.content);
    DosTextReader reader;
    ASSERT_TRUE(reader.Open(dir / "F.DAT"));
    EXPECT_EQ(CountMarketReads(reader), c.reads) << c.content.substr(0, 40);
  }
}

TEST(MarketFileFields, ReadAsDecimalNumbers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5},
      {"  -3", -3},
      {"+7", 7},
      {"\t4", 4},
      {"1e3", 1000},
      {"2.5E-1", 0.25},
      {".75", 0.75},
      {"5.", 5},
      {"1e", 1},
      {"3e+", 3},
      {"5abc", 5},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"inf", 0},
      {"nan", 0},
      {"0x10", 0},
      {"1,5", 1},
      {"930101", 930101},
      {"1.2.3", 1.2},
      {"-.5", -0.5},
      {"12345678901234567890.5", 12345678901234567890.5},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadMarketField(c.text), c.value) << c.text;
}

TEST(MarketFileLines, AreJudgedByTheirFiveFields) {
  constexpr float kUnset = -1;
  const struct {
    const char* text;
    bool accepted;
    float date, open, high, low, close;
  } cases[] = {
      {"930101 1 2 0.5 1.5\n", true, 930101, 32, 64, 16, 48},
      {"930101    1.500000    2.000000    0.500000    1.250000\n", true, 930101, 48, 64, 16, 40},
      {"930102,1,2,0.5,1.5\n", true, 930102, 32, 64, 16, 48},
      {"930103\\1\\2\\0.5\\1.5\n", true, 930103, 32, 64, 16, 48},
      {",\\ 930104  1 ,2\\\\0.5   1.5", true, 930104, 32, 64, 16, 48},
      {"930105 1.5e1 2E1 5e-1 .75 extra\n", true, 930105, 480, 640, 16, 24},
      // A tab does not separate: the first field is "930106\t9", which reads as 930106.
      {"930106\t9 1 2 0.5 1.5\n", true, 930106, 32, 64, 16, 48},
      {"930107 -1 2 0.5 1.5\n", false, 0, kUnset, kUnset, kUnset, kUnset},
      {"930108 1 2 0 1.5\n", false, 0, 32, 64, kUnset, kUnset},
      {"930109 1 2 0.5 -0.0\n", false, 0, 32, 64, 16, kUnset},
      {"0 1 2 0.5 1.5\n", false, kUnset, kUnset, kUnset, kUnset, kUnset},
      {"-930110 1 2 0.5 1.5\n", false, kUnset, kUnset, kUnset, kUnset, kUnset},
      {"abc def ghi jkl mno\n", false, kUnset, kUnset, kUnset, kUnset, kUnset},
      {"930111 1 2 0.5\n", false, 0, 32, 64, 16, kUnset},  // four fields
      {" , \\ ,\n", false, kUnset, kUnset, kUnset, kUnset, kUnset},
      {"930112 inf 2 0.5 1.5\n", false, 0, kUnset, kUnset, kUnset, kUnset},
      // Beyond the range of a single: the price would be stored as infinity.
      {"930113 1 1e39 0.5 1.5\n", false, 0, 32, kUnset, kUnset, kUnset},
      // So small that the date would be stored as 0, the end marker.
      {"1e-50 1 2 0.5 1.5\n", false, kUnset, kUnset, kUnset, kUnset, kUnset},
  };
  for (const auto& c : cases) {
    float row[kMatrixCols];
    for (float& cell : row) cell = kUnset;
    EXPECT_EQ(StoreMarketLine(c.text, row), c.accepted) << c.text;
    EXPECT_EQ(row[col::date], c.date) << c.text;
    EXPECT_EQ(row[col::open], c.open) << c.text;
    EXPECT_EQ(row[col::high], c.high) << c.text;
    EXPECT_EQ(row[col::low], c.low) << c.text;
    EXPECT_EQ(row[col::close], c.close) << c.text;
    const float indicator = c.accepted ? 0.0f : kUnset;  // cleared only for an accepted line
    for (int column : {3, 4, 6, 7, 9, 14, 20, 21, 22}) EXPECT_EQ(row[column], indicator) << c.text << column;
  }
}

TEST_F(LoaderTest, TakesTheLast60LinesOfALongFile) {
  const AnalData& record = LoadOne(Bars(100));
  EXPECT_EQ(test::Dates(record), test::DateRange(41, 100));
  EXPECT_EQ(record.Market_Info[59][col::close], 48.0f);
  EXPECT_EQ(record.Market_Info[60][col::date], 0.0f);
  EXPECT_EQ(record.name, "M");
}

TEST_F(LoaderTest, NeverLoadsALastLineWithoutLineFeed) {
  // 100 lines, the last without its line feed: 100 reads, rows from the 60 lines before it.
  EXPECT_EQ(test::Dates(LoadOne(Bars(99) + "100 1 2 0.5 1.5")), test::DateRange(40, 99));
}

TEST_F(LoaderTest, ShortFileWithoutFinalLineFeedLosesOnlyItsLastLine) {
  EXPECT_EQ(test::Dates(LoadOne(Bars(49) + "50 1 2 0.5 1.5")), test::DateRange(1, 49));
}

TEST_F(LoaderTest, SkipsRefusedLinesAndGivesTheirRowToTheNextAcceptedOne) {
  // Inside the 60-read window: refused lines are not replaced by older lines.
  std::string content = Bars(50, 1, "\r\n");
  content += "\r\n";             // blank: counted, skipped
  content += "1 2\n";            // three characters and the line feed
  content += "9999 8 -9 1 1\n";  // refused after its open was stored
  content += "51 1 2 0.5 1.5\n";
  content += std::string(80, ' ') + "\n";                               // 80 blanks: two reads, both skipped
  content += "52 1 2 0.5 1.5" + std::string(66, ' ') + "53 3 4 2 3\n";  // a piece after 80 characters is a line
  content += "9998 5 6 0 1\n";                                          // refused: its prices stay in the marker row
  const AnalData& record = LoadOne(content);
  std::vector<float> expected = test::DateRange(1, 53);
  EXPECT_EQ(test::Dates(record), expected);
  EXPECT_EQ(record.Market_Info[50][col::open], 32.0f);  // overwritten by line "51"
  EXPECT_EQ(record.Market_Info[52][col::close], 96.0f);
  EXPECT_EQ(record.Market_Info[53][col::date], 0.0f);
  EXPECT_EQ(record.Market_Info[53][col::open], 160.0f);
  EXPECT_EQ(record.Market_Info[53][col::high], 192.0f);
}

TEST_F(LoaderTest, StopsAtCtrlZ) {
  EXPECT_EQ(test::Dates(LoadOne(Bars(55, 1, "\r\n") + "\x1a" + Bars(10, 900))), test::DateRange(1, 55));
}

TEST_F(LoaderTest, ALineCutAtANulByteIsJudgedByWhatComesBefore) {
  const std::string cut("51 1 2\0 0.5 1.5\n", 16);
  std::vector<float> expected = test::DateRange(1, 50);
  expected.push_back(52);
  EXPECT_EQ(test::Dates(LoadOne(Bars(50) + cut + "52 1 2 0.5 1.5\n")), expected);
}

TEST_F(LoaderTest, RefusedMarketsLeaveTheMarketListAndTheListsStayInStep) {
  Write("A.DAT", Bars(48));
  Write("SHORT.DAT", Bars(47));
  Write("NOLF.DAT", Bars(47) + "48 1 2 0.5 1.5");
  Write("MY GOLD.DAT", Bars(70));
  Write("A.B.DAT", Bars(49));
  Select({"GONE.DAT", "A.DAT", "SHORT.DAT", "MY GOLD.DAT", "MISSING.DAT", "NOLF.DAT", "A.B.DAT"});
  const Problems problems = LoadMarketFiles(state_);
  // A last line without a line feed is not a read of its own: NOLF.DAT is one line short.
  EXPECT_EQ(
      ProblemTexts(problems),
      (std::vector<std::string>{
          "File name not found.",
          "Insufficient data in file. SHORT.DAT has 47 lines; PreProcess Data needs at least 48",
          "File name not found.",
          "Insufficient data in file. NOLF.DAT has 47 lines and a last one without a line feed, which is not counted; "
          "PreProcess Data needs at least 48"}));
  std::vector<std::string> files;
  for (const Problem& problem : problems) files.push_back(problem.file);
  EXPECT_EQ(files, (std::vector<std::string>{"GONE.DAT", "SHORT.DAT", "MISSING.DAT", "NOLF.DAT"}));
  EXPECT_EQ(MarketList(), (std::vector<std::string>{"A.DAT", "MY GOLD.DAT", "A.B.DAT"}));
  EXPECT_EQ(AnalysisList(), (std::vector<std::string>{"A", "MY GOLD", "A"}));
  EXPECT_EQ(DataRows(*state_.HeadFile), 48);
  // The data directory stays current.
  EXPECT_EQ(std::filesystem::canonical(test::Cwd()), std::filesystem::canonical(data_.path()));
}

TEST_F(LoaderTest, AMarketWhoseEveryLineIsRefusedKeepsAnEmptyRecord) {
  std::string content;
  for (int i = 0; i < 60; ++i) content += "x y z w v\n";
  const AnalData& record = LoadOne(content);
  EXPECT_EQ(DataRows(record), 0);
  EXPECT_EQ(MarketList(), std::vector<std::string>{"M.DAT"});
}

TEST_F(LoaderTest, LoadsTheLastLinesOfAMillionLineFile) {
  // Counts beyond 16 bits neither wrap nor hold the file in memory.
  std::string content;
  content.reserve(20'000'000);
  for (int date = 1; date <= 1'000'000; ++date) content += std::to_string(date) + " 1 2 0.5 1.5\n";
  EXPECT_EQ(test::Dates(LoadOne(content)), test::DateRange(999'941, 1'000'000));
}

}  // namespace

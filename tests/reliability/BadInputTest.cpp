// Bad input for every reader of the program: empty files, binary files, NUL bytes inside
// lines, a line of a megabyte, names with bytes that are not UTF-8 and with blanks. Each reader
// gives its message (or passes the input over as it does) and changes nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/NetStore.h"
#include "analysis/ReportFile.h"
#include "base/Paths.h"
#include "marketdata/CsvImport.h"
#include "marketdata/DailyEntry.h"
#include "marketdata/MarketFile.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Fixture(const std::string& name) { return test::ReadFile(test::FixturesDir() + "/reliability/" + name); }

const std::string kMegabyteLine = std::string(1 << 20, 'x') + "\r\n";

// Sixty bars "DATE 1 2 0.5 1.5" from 930101 on, CR LF ends.
std::string Bars(int count = 60) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(930101 + i) + " 1 2 0.5 1.5\r\n";
  return text;
}

// One program run with a data directory, a network directory and an output directory.
class BadInput : public ::testing::Test {
 protected:
  BadInput() : cwd_(base_.path()) {
    for (const char* dir : {"data", "nets", "out"}) std::filesystem::create_directory(base_ / dir);
    state_.Base_Path = base_.path();
    state_.paths = {data_, out_, nets_};
  }

  // Loads `content` as the market NAME; the record, or null when the market was refused.
  const AnalData* Load(const std::string& content, const std::string& name = "M.DAT") {
    test::WriteFile(data_ + "/" + name, content);
    state_.Head = state_.NewFileNode();
    state_.Head->FileName = name;
    Note(LoadMarketFiles(state_));
    return state_.HeadFile;
  }
  AddOutcome Add(const std::string& content, const std::string& name = "M.DAT") {
    test::WriteFile(data_ + "/" + name, content);
    state_.MarketName = name;
    state_.NewData = std::make_unique<DataList>(DataList{991231, 1, 2, 0.5f, 1.5f, nullptr});
    const AddResult result = AddNewData(state_, platform_);
    Note(result.problems);
    return result.outcome;
  }
  void Note(const Problems& problems) { problems_.insert(problems_.end(), problems.begin(), problems.end()); }
  // The texts of the problems met so far.
  std::vector<std::string> Messages() const { return ProblemTexts(problems_); }

  test::TempDir base_;
  const std::string data_ = base_ / "data";
  const std::string nets_ = base_ / "nets";
  const std::string out_ = base_ / "out";
  test::ScopedCwd cwd_;
  RecordingPlatform platform_;
  ProgramState state_;
  Problems problems_;
};

// --- The market file loader. ---

TEST_F(BadInput, LoaderRefusesAnEmptyFileAsTooShort) {
  EXPECT_EQ(Load(""), nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Insufficient data in file. M.DAT has 0 lines; PreProcess Data needs at least 48"});
  EXPECT_EQ(state_.Head, nullptr);
}

// The fixture is 8 KiB of random bytes; a Ctrl-Z among them ends the text early. Behind
// sixty bars the same bytes are reads that are not bars.
TEST_F(BadInput, LoaderTakesABinaryFileAsTooShortOrAsLinesThatAreNotBars) {
  EXPECT_EQ(Load(Fixture("BINARY.DAT")), nullptr);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Insufficient data in file. M.DAT holds no daily bar: is it a market file?"});

  problems_.clear();
  const std::string binary = Fixture("BINARY.DAT");
  const AnalData* record = Load(Bars() + binary.substr(0, binary.find('\x1A')));
  ASSERT_NE(record, nullptr);
  EXPECT_LE(DataRows(*record), 60);
  EXPECT_TRUE(Messages().empty());
}

// A NUL byte ends the text of its read: the line cut before its prices is refused, the line
// whose NUL comes after the close is taken.
TEST_F(BadInput, LoaderCutsALineAtItsNulByte) {
  const AnalData* record = Load(Fixture("NULLINE.DAT"));
  ASSERT_NE(record, nullptr);
  std::vector<float> expected = test::DateRange(930101, 930160);
  expected.erase(expected.begin() + 20);
  EXPECT_EQ(test::Dates(*record), expected);
  EXPECT_EQ(record->Market_Info[39][col::open], 10.5f * 32);
}

// A line of a megabyte is read in pieces of 80 characters, each a line that is not a bar.
TEST_F(BadInput, LoaderReadsAMegabyteLineAsPiecesThatAreNotBars) {
  const AnalData* before = Load(kMegabyteLine + Bars());
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(test::Dates(*before), test::DateRange(930101, 930160));

  state_.HeadFile = nullptr;
  const AnalData* after = Load(Bars() + kMegabyteLine);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(DataRows(*after), 0);  // the last 60 reads are all pieces of the long line
  EXPECT_TRUE(Messages().empty());
}

TEST_F(BadInput, NamesWithBlanksAndBytesThatAreNotUtf8AreLoadedAndWritten) {
  const std::string name = "gold \xE9\xFF mine.DAT";
  const AnalData* record = Load(Bars(), name);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->name, "gold \xE9\xFF mine");
  EXPECT_EQ(DataRows(*record), 60);
  state_.CurrFile = state_.HeadFile;
  EXPECT_TRUE(WriteFile(state_).empty());
  EXPECT_TRUE(std::filesystem::exists(out_ + "/gold \xE9\xFF mine.OUT"));

  EXPECT_EQ(Add(Bars(), name), AddOutcome::Appended);
  const std::string now = test::ReadFile(data_ + "/" + name);
  EXPECT_EQ(now.substr(now.size() - 56), "991231    1.000000    2.000000    0.500000    1.500000\r\n");
  EXPECT_TRUE(Messages().empty());
}

// --- The daily entry's rewrite. ---

TEST_F(BadInput, DailyEntryRefusesFilesItCouldNotWriteBackWhole) {
  const struct {
    std::string content;
    std::string message;
  } cases[] = {
      {Fixture("BINARY.DAT"), "Market file M.DAT contains a NUL byte; it was not changed."},
      {Fixture("NULLINE.DAT"), "Market file M.DAT contains a NUL byte; it was not changed."},
      {Bars() + "\x1A" + "930301 1 2 3 4\r\n",
       "Market file M.DAT holds data after an end-of-file mark (Ctrl-Z); it was not changed."},
  };
  for (const auto& c : cases) {
    problems_.clear();
    EXPECT_EQ(Add(c.content), AddOutcome::Unreadable);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(test::ReadFile(data_ + "/M.DAT"), c.content);
  }
}

// The long line and the first bar are in the head (the window is the last 60 reads, the one
// that meets the end included); every line is written back as it was.
TEST_F(BadInput, DailyEntryKeepsAMegabyteLineWhole) {
  EXPECT_EQ(Add(kMegabyteLine + Bars()), AddOutcome::Appended);
  EXPECT_EQ(test::ReadFile(data_ + "/M.DAT"),
            kMegabyteLine + Bars() + "991231    1.000000    2.000000    0.500000    1.500000\r\n");
}

// A last line of exactly 79 characters without a line feed fills its read, so the read after
// it is the one that meets the end and counts in the window. (Found by the merge's fuzz
// harness, whose own count had missed that read.) A line feed after it would make it too long
// for one read: the file is refused, naming the line.
TEST_F(BadInput, DailyEntryRefusesAFullLastRead) {
  const std::string content = Bars() + std::string(kDailyReadSize, 'x');
  EXPECT_EQ(Add(content), AddOutcome::Unreadable);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Market file M.DAT: line 61 is longer than 78 characters; it was not changed."});
  EXPECT_EQ(test::ReadFile(data_ + "/M.DAT"), content);
}

TEST_F(BadInput, DailyEntryMakesTheBarTheOnlyLineOfAnEmptyFile) {
  EXPECT_EQ(Add(""), AddOutcome::OnlyBar);
  EXPECT_EQ(test::ReadFile(data_ + "/M.DAT"), "991231    1.000000    2.000000    0.500000    1.500000\r\n");
}

// --- The network file reader. ---

TEST_F(BadInput, NetworkReaderTakesBadFilesAsMissingOnes) {
  const std::string good = test::ReadFile(test::FixturesDir() + "/nets/GOLD.NET");
  std::string nulLine = good;
  nulLine[nulLine.find('\n') + 3] = '\0';  // line 2, the input minimums, cut short
  const std::string cases[] = {"", Fixture("BINARY.DAT"), nulLine, kMegabyteLine + good};
  for (const std::string& content : cases) {
    test::WriteFile(nets_ + "/M.NET", content);
    NetworkStore store;
    store.MinMaxFile = "M.NET";
    const Problems problems = ReadNetsData(state_, store);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, ProblemKind::NetFileUnreadable);
    EXPECT_EQ(ProblemText(problems[0])
                  .rfind("Could not find neural net files. M.NET in the neural-net directory " + nets_ +
                             " cannot be read at line ",
                         0),
              0u)
        << ProblemText(problems[0]);
    EXPECT_EQ(store.hiddenWeights[0][0], 0.0f);
  }
}

// --- The paths file reader. ---

TEST_F(BadInput, PathsReaderKeepsWhatABadFileDoesNotSupply) {
  const struct {
    std::string content;
    std::vector<std::string> paths;
  } cases[] = {
      {"", {"D", "O", "N"}},
      {std::string("/data\0/hidden\r\n/out\r\n", 21), {"/data", "/out", "N"}},
      // Longer than any path the system opens: the line keeps its place, the path its value.
      {kMegabyteLine + "/out\r\n", {"D", "/out", "N"}},
      {std::string(4095, 'y') + "\r\n/out\r\n", {std::string(4095, 'y'), "/out", "N"}},
      {" /my data \r\n\r\n\t/out dir\r\n/nets\x1A/gone\r\n", {"/my data", "/out dir", "/nets"}},
  };
  for (const auto& c : cases) {
    test::WriteFile(base_ / "ORVNT15.PTH", c.content);
    PathsData paths{"D", "O", "N"};
    EXPECT_TRUE(ReadPathsFile("ORVNT15.PTH", paths));
    EXPECT_EQ((std::vector<std::string>{paths.dataDir, paths.outputDir, paths.netsDir}), c.paths);
  }
  test::WriteFile(base_ / "ORVNT15.PTH", Fixture("BINARY.DAT"));
  PathsData paths{"D", "O", "N"};
  EXPECT_TRUE(ReadPathsFile("ORVNT15.PTH", paths));
  for (const std::string* path : {&paths.dataDir, &paths.outputDir, &paths.netsDir})
    EXPECT_EQ(path->find_first_of("\r\n"), std::string::npos);
}

// --- The CSV import. ---

TEST_F(BadInput, CsvImportRefusesWhatHoldsNoBar) {
  const std::string header = "Date,Open,High,Low,Close\n";
  const struct {
    std::string csv;
    std::string error;
  } cases[] = {
      {"", "the file is empty"},
      {"\n \r\n\t\n", "the file is empty"},
      {Fixture("BINARY.DAT"), "the header does not name the columns Date, Open, High, Low and Close"},
      {header + std::string("2021-02-01,1\0,2,0.5,1.5\n", 25),
       "line 2: the price '1?' is not a number; no row holds a complete daily bar"},
      {header + "2021-02-01," + std::string(1 << 20, '1') + ",2,0.5,1.5\n",
       "line 2: a price is too large for a market file line; no row holds a complete daily bar"},
  };
  for (const auto& c : cases) {
    const CsvImportResult result = ConvertCsv(c.csv, "in.csv");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(ProblemText(*result.read.refusal), "Could not import in.csv: " + c.error);
    EXPECT_EQ(result.content, "");
  }
}

}  // namespace

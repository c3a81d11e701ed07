// The merge cases of the update, each run twice: through orvant-cli update and through the job
// of Data > Update Markets... (UpdateChosenMarkets), on the same files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/FileLock.h"
#include "marketdata/MarketUpdate.h"
#include "marketdata/UpdateMarketsJob.h"
#include "platform/Window.h"
#include "platform/recording/RecordingPlatform.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks how a folder of CSV files is merged into a market file, with the same expectations for
// the command line and the desktop job. Cases supplies the files and the expected results, and
// UpdateMerge::Update hides which of the two ways is run by returning an exit status and one
// result line for both. Two further tests cover a long list of differing days and a second writer
// competing for the file's lock. The starting file lacks 930603, which gives the gap case its day
// to fill.
const char kFile[] =
    "930601    10.000000    11.000000    9.000000    10.500000\r\n"
    "930602    10.500000    12.000000    10.000000    11.000000\r\n"
    "930604    11.000000    11.500000    10.500000    11.250000\r\n";

// The source has a volume column that the market file lacks, so the expected lines carry only the
// date and four prices.
const char kHeader[] = "Date,Open,High,Low,Close,Volume\n";
const char kRow1[] = "1993-06-01,10,11,9,10.5,100\n";
const char kRow2[] = "1993-06-02,10.5,12,10,11,100\n";
const char kRow4[] = "1993-06-04,11,11.5,10.5,11.25,100\n";

// Takes the prices as text, so a case can write 10 instead of 10.000000 and show that a refused
// file keeps its exact bytes.
std::string Line(const char* date, const char* o, const char* h, const char* l, const char* c) {
  return std::string(date) + "    " + o + "    " + h + "    " + l + "    " + c + "\r\n";
}

enum class Via { CommandLine, DesktopJob };

// One round of TheMergeCases. The member before comes last and has a default, so only a case that
// starts from another file needs to give it.
struct Case {
  std::string name;
  std::string csv;             // GOLD.csv of the folder
  std::string options;         // of the command line; "--replace-changed" also for the job
  int status;                  // the command's exit status
  std::string line;            // the market's line (standard output, or standard error when it failed)
  std::string file;            // the market file afterwards
  std::string before = kFile;  // the market file before
};

std::vector<Case> Cases() {
  const std::string all = std::string(kHeader) + kRow1 + kRow2 + kRow4;
  // Only the close of 930602 differs, 11.1 against 11 in the file, which is enough for the day to
  // count as changed.
  const std::string changed = std::string(kHeader) + kRow1 + "1993-06-02,10.5,12,10,11.1,100\n" + kRow4;
  return {
      {"new days", all + "1993-06-07,11.25,11.75,11,11.5,9\n1993-06-08,11.5,12,11.25,11.75,9\n", "", 0,
       "GOLD.DAT: 2 new bars, 930607 to 930608",
       kFile + Line("930607", "11.250000", "11.750000", "11.000000", "11.500000") +
           Line("930608", "11.500000", "12.000000", "11.250000", "11.750000")},
      {"a changed day is kept", changed, "", 0,
       "GOLD.DAT: 930602 differs (file 10.5 12 10 11, source 10.5 12 10 11.1), kept", kFile},
      {"a changed day replaced", changed, "--replace-changed", 0,
       "GOLD.DAT: 930602 differs (file 10.5 12 10 11, source 10.5 12 10 11.1), replaced",
       Line("930601", "10.000000", "11.000000", "9.000000", "10.500000") +
           Line("930602", "10.500000", "12.000000", "10.000000", "11.100000") +
           Line("930604", "11.000000", "11.500000", "10.500000", "11.250000")},
      {"a gap filled", std::string(kHeader) + kRow1 + kRow2 + "1993-06-03,11,11.5,10.75,11.25,5\n" + kRow4, "", 0,
       "GOLD.DAT: 1 missing day filled, 930603",
       Line("930601", "10.000000", "11.000000", "9.000000", "10.500000") +
           Line("930602", "10.500000", "12.000000", "10.000000", "11.000000") +
           Line("930603", "11.000000", "11.500000", "10.750000", "11.250000") +
           Line("930604", "11.000000", "11.500000", "10.500000", "11.250000")},
      {"nothing new", all, "", 0, "GOLD.DAT: up to date", kFile},
      {"days before the file's first left out",
       std::string(kHeader) + "1993-05-28,9,10,8,9.5,1\n" + kRow1 + kRow2 + kRow4, "", 0,
       "GOLD.DAT: up to date; 1 source day before the file's first date left out", kFile},
      {"an unreadable source row", all + "1993-06-07,11.25,eleven,11,11.5,9\n1993-06-08,11.5,12,11.25,11.75,9\n", "", 1,
       "GOLD (GOLD.csv): the source holds 1 row that cannot be read as a daily bar (dropped 1 row with a price that "
       "is not a number: line 5); GOLD.DAT was not changed.",
       kFile},
      {"a new bar add-bar would refuse", all + "1993-06-07,13,12,11,11.5,9\n", "", 1,
       "GOLD (GOLD.csv): GOLD.DAT: the source's bar of 930607 was not taken: the open 13.000000 is outside the bar, "
       "from the low 11.000000 to the high 12.000000; it was not changed.",
       kFile},
      {"a file whose dates do not rise", all + "1993-06-07,11.25,11.75,11,11.5,9\n", "", 1,
       "GOLD (GOLD.csv): GOLD.DAT: line 3: the date 930602 does not follow the date 930604 of line 2; the update "
       "merges only into a file whose dates rise; it was not changed.",
       Line("930601", "10", "11", "9", "10.5") + Line("930604", "11", "11.5", "10.5", "11.25") +
           Line("930602", "10.5", "12", "10", "11"),
       Line("930601", "10", "11", "9", "10.5") + Line("930604", "11", "11.5", "10.5", "11.25") +
           Line("930602", "10.5", "12", "10", "11")},
      {"a file add-bar would refuse", all + "1993-06-07,11.25,11.75,11,11.5,9\n", "", 1,
       "GOLD (GOLD.csv): Market file GOLD.DAT: line 1 is not a daily bar; it was not changed.",
       std::string(kFile).insert(0, "930531 a note\r\n"), std::string(kFile).insert(0, "930531 a note\r\n")},
  };
}

class UpdateMerge : public ::testing::TestWithParam<Via> {
 protected:
  UpdateMerge() {
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(csv);
  }
  // Runs the update of GOLD.DAT; returns the exit status the command gives or would give.
  int Update(const std::string& options, std::string& line) {
    // The -- ends the options, so GOLD is read as a market whatever options come before it.
    if (GetParam() == Via::CommandLine) {
      std::string out, err;
      const int status = test::RunCommand(
          "'" ORVANT_CLI "' update --data '" + data + "' --from '" + csv + "' " + options + " -- GOLD", &out, &err);
      // A result may come on either stream, so both are joined. Only one newline is removed, so an
      // unexpected second line still fails the comparison.
      line = out + err;
      if (!line.empty() && line.back() == '\n') line.pop_back();
      return status;
    }
    // The desktop's job, as Data > Update Markets... runs it once the user chose.
    ProgramState state;
    // Stands in for a real desktop, so the job has an owner window without a display.
    RecordingPlatform platform;
    TWindow owner(state, platform, "ORVANT");
    state.paths.dataDir = data;
    UpdateChoice choice;
    choice.fromFolder = true;
    choice.folder = csv;
    // The job is given the file name, where the command above is given the market name without
    // .DAT.
    choice.chosen = {"GOLD.DAT"};
    // The one option the job understands here; a case with any other would be tested on the
    // command line only.
    choice.replaceChanged = options.find("--replace-changed") != std::string::npos;
    // Starts as true so that the check below proves the job itself cleared it.
    bool stopped = true;
    const UpdateRun run = UpdateChosenMarkets(owner, choice, stopped);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(run.markets.size(), 1u);
    // The size check above does not end the function, and front() on an empty vector is undefined,
    // so the empty run is handled here.
    line = run.markets.empty() ? "" : ResultLine(run.markets.front(), false);
    return run.Failed() ? 1 : 0;
  }

  test::TempDir base;
  const std::string data = base / "data";
  const std::string csv = base / "csv";
};

// All cases share one fixture, so both files are written afresh each round and no case sees what
// the previous one left.
TEST_P(UpdateMerge, TheMergeCases) {
  for (const Case& c : Cases()) {
    test::WriteFile(data + "/GOLD.DAT", c.before);
    test::WriteFile(csv + "/GOLD.csv", c.csv);
    std::string line;
    EXPECT_EQ(Update(c.options, line), c.status) << c.name;
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"), c.file) << c.name;
  }
}

// A source that adjusted its past prices (a split: every price halved): the count and the first
// few, not a line per day.
TEST_P(UpdateMerge, ManyChangedDaysAreCountedAndTheFirstFewShown) {
  std::string file, csvText = kHeader;
  // Stops at 9 because the dates are made by adding a single digit to 93060. Nine differing days
  // with three shown leave the "6 more" of the expected line.
  for (int day = 1; day <= 9; ++day) {
    const std::string d = std::to_string(day);
    file += Line(("93060" + d).c_str(), "10.000000", "12.000000", "8.000000", "11.000000");
    csvText += "1993-06-0" + d + ",5,6,4,5.5,1\n";
  }
  test::WriteFile(data + "/GOLD.DAT", file);
  test::WriteFile(csv + "/GOLD.csv", csvText);
  std::string line;
  EXPECT_EQ(Update("", line), 0);
  EXPECT_EQ(
      line,
      "GOLD.DAT: 9 days differ, kept: 930601 (file 10 12 8 11, source 5 6 4 5.5), 930602 (file 10 12 8 11, source "
      "5 6 4 5.5), 930603 (file 10 12 8 11, source 5 6 4 5.5) and 6 more");
  EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"), file);
}

// add-bar at work on the same file during the update: the lock makes one wait for the other,
// and whichever goes first, the file ends with the bars of both.
TEST_P(UpdateMerge, AddBarWritingTheSameFileDuringTheUpdate) {
  // The test holds the file's lock itself, starts both writers, checks that neither has written,
  // then lets them go.
  test::WriteFile(data + "/GOLD.DAT", kFile);
  test::WriteFile(csv + "/GOLD.csv", std::string(kHeader) + kRow1 + kRow2 + kRow4 +
                                         "1993-06-07,11.25,11.75,11,11.5,9\n1993-06-08,11.5,12,11.25,11.75,9\n");
  WriterLock held;
  // Asserted before the threads start: a failed ASSERT returns at once, and destroying a thread
  // that was not joined would end the whole program.
  ASSERT_EQ(held.Acquire(data + "/GOLD.DAT"), LockOutcome::Locked);
  // -1 differs from the expected status 0, so a writer that never stored its result cannot pass.
  int updated = -1, added = -1;
  std::string line, addOut;
  std::thread update([&] { updated = Update("", line); });
  std::thread addBar([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    added = test::RunCommand("'" ORVANT_CLI "' add-bar --data '" + data + "' GOLD.DAT 930609 12 13 11 12.5", &addOut);
  });
  // Long enough for the update, and for add-bar with its 100 ms delay, to get going while the lock
  // is still held.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // Nothing was written while the lock was held.
  EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"), kFile);
  // Must come before the joins, since both writers are waiting for this lock.
  held.Release();
  update.join();
  addBar.join();
  EXPECT_EQ(updated, 0) << line;
  EXPECT_EQ(added, 0) << addOut;
  // The wording depends on who went first. If add-bar did, the file already ends with 930609, so
  // 930607 and 930608 lie before its last date and count as missing days filled.
  EXPECT_TRUE(line == "GOLD.DAT: 2 new bars, 930607 to 930608" ||
              line == "GOLD.DAT: 2 missing days filled, 930607 to 930608")
      << line;
  EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"), kFile +
                                                    Line("930607", "11.250000", "11.750000", "11.000000", "11.500000") +
                                                    Line("930608", "11.500000", "12.000000", "11.250000", "11.750000") +
                                                    Line("930609", "12.000000", "13.000000", "11.000000", "12.500000"));
}

// Names the two runs by their way instead of by index, so a failure reads as
// TheMergeCases/DesktopJob, for example.
INSTANTIATE_TEST_SUITE_P(Both, UpdateMerge, ::testing::Values(Via::CommandLine, Via::DesktopJob), [](const auto& info) {
  return info.param == Via::CommandLine ? "CommandLine" : "DesktopJob";
});

}  // namespace

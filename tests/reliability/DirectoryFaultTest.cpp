// Directories that fail the program: a market file that is gone by the time it is loaded, a
// data directory that cannot be read, an output directory that cannot be written. File modes
// mean nothing to root, so the cases that need them run in a child without root's privileges;
// the others use paths that are not directories.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/ReportFile.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "marketdata/DailyEntry.h"
#include "marketdata/MarketFile.h"
#include "marketdata/SelectMarketsDialog.h"
#include "tests/reliability/AsNobody.h"
#include "tests/reliability/FaultOps.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

using Control = SelectMarketsControl;

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += "[" + text + "]";
  return joined;
}

// A failure text for the child, empty when `actual` is `expected`.
std::string Check(const std::string& what, const std::string& actual, const std::string& expected) {
  return actual == expected ? std::string() : what + ": " + actual + " instead of " + expected + "\n";
}

class DirectoryFault : public test::ProgramTest {
 protected:
  DirectoryFault() : ProgramTest(TMainWindow::StartUp::ReadPathsFile), cwd_(base_.path()) {
    for (const std::string& dir : {data_, out_}) std::filesystem::create_directory(dir);
    test::OpenToOthers(base_.path());
    state_.Base_Path = base_.path();
    state_.paths.dataDir = data_;
    state_.paths.outputDir = out_;
  }
  // Selects `names` in Select Markets.
  void SelectMarkets(TMainWindow& window, std::vector<std::string> names) {
    platform_.ExpectDialog("DIA_3", [names](TDialog& dialog) {
      for (const std::string& name : names) {
        ASSERT_TRUE(dialog.UserSelectedText(Control::Available, name)) << name;
        dialog.UserClicked(Control::Add);
      }
      dialog.UserClicked(IDOK);
    });
    window.Command(CM_SELECTMARKETS);
    ASSERT_TRUE(platform_.AllScriptsUsed());
  }
  std::vector<std::string> MarketList() const {
    std::vector<std::string> names;
    for (const FileList* node = state_.Head; node != nullptr; node = node->next) names.push_back(node->FileName);
    return names;
  }
  // A report record for GOLD with 20 rows.
  void GoldRecord() {
    AnalData* record = state_.NewAnalRecord();
    record->name = "GOLD";
    for (int row = 0; row < 20; ++row) record->Market_Info[row][col::date] = static_cast<float>(930101 + row);
    state_.HeadFile = state_.CurrFile = record;
  }

  test::TempDir base_{test::TempRootOthersCanReach()};
  const std::string data_ = base_ / "data";
  const std::string out_ = base_ / "out";
  test::ScopedCwd cwd_;
};

TEST_F(DirectoryFault, AMarketFileGoneBeforePreprocessingIsReportedAndLeavesTheList) {
  test::WriteFile(data_ + "/GOLD.DAT", test::SyntheticMarket(60));
  test::WriteFile(data_ + "/SILVER.DAT", test::SyntheticMarket(60, 930101, 5.0));
  TMainWindow& window = Window();
  state_.paths.dataDir = data_;
  SelectMarkets(window, {"GOLD.DAT", "SILVER.DAT"});
  std::filesystem::remove(data_ + "/GOLD.DAT");
  platform_.messages.clear();
  window.Command(CM_PREPROCESSDATA);
  EXPECT_EQ(platform_.MessageTexts(), (std::vector<std::string>{"File name not found.", "Pre-processing complete."}));
  EXPECT_EQ(platform_.messages[0].file, "GOLD.DAT");
  EXPECT_EQ(MarketList(), std::vector<std::string>{"SILVER.DAT"});
  ASSERT_NE(state_.HeadFile, nullptr);
  EXPECT_EQ(state_.HeadFile->name, "SILVER");
  EXPECT_EQ(state_.HeadFile->next, nullptr);
}

TEST_F(DirectoryFault, NamesWithBlanksAndBytesThatAreNotUtf8AreListedSelectedAndLoaded) {
  const std::string name = "gold \xE9\xFF mine.DAT";
  test::WriteFile(data_ + "/" + name, test::SyntheticMarket(60));
  TMainWindow& window = Window();
  state_.paths.dataDir = data_;
  SelectMarkets(window, {name});
  EXPECT_EQ(MarketList(), std::vector<std::string>{name});
  platform_.messages.clear();
  window.Command(CM_PREPROCESSDATA);
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"Pre-processing complete."});
  ASSERT_NE(state_.HeadFile, nullptr);
  EXPECT_EQ(state_.HeadFile->name, "gold \xE9\xFF mine");
  EXPECT_EQ(DataRows(*state_.HeadFile), 60);
}

// A data directory that may not be entered lists no file, and its files are not found; one
// that may be entered but not listed lists no file, and its files load.
TEST_F(DirectoryFault, ADataDirectoryThatCannotBeReadListsNothing) {
  if (!test::CanRunAsNobody()) GTEST_SKIP() << "only root can run a child as another user";
  test::WriteFile(data_ + "/GOLD.DAT", test::SyntheticMarket(60));
  test::WriteFile(base_ / "DECOY.DAT", test::SyntheticMarket(60));  // in the directory current before
  ::chmod((data_ + "/GOLD.DAT").c_str(), 0644);
  for (const mode_t mode : {0700, 0711}) {
    ::chmod(data_.c_str(), mode);
    const std::string failures = test::AsNobody([&] {
      TMainWindow& window = Window();
      state_.paths.dataDir = data_;
      std::vector<std::string> listed;
      platform_.ExpectDialog("DIA_3", [&](TDialog& dialog) { listed = dialog.Item(Control::Available)->items; });
      window.Command(CM_SELECTMARKETS);
      std::string failures = Check("listed", Joined(listed), "");
      // The market list as a selection would have made it before the directory closed.
      state_.Head = state_.NewFileNode();
      state_.Head->FileName = "GOLD.DAT";
      const Problems problems = LoadMarketFiles(state_);
      const bool loads = mode == 0711;
      failures += Check("messages", Joined(ProblemTexts(problems)), loads ? "" : "[File name not found.]");
      failures +=
          Check("loaded", state_.HeadFile != nullptr ? state_.HeadFile->name : "nothing", loads ? "GOLD" : "nothing");
      return failures;
    });
    EXPECT_EQ(failures, "") << "mode " << std::oct << mode;
  }
}

TEST_F(DirectoryFault, AnOutputDirectoryThatCannotBeWrittenKeepsItsReport) {
  if (!test::CanRunAsNobody()) GTEST_SKIP() << "only root can run a child as another user";
  test::WriteFile(out_ + "/GOLD.OUT", "an old report\r\n");
  ::chmod((out_ + "/GOLD.OUT").c_str(), 0666);
  GoldRecord();
  const std::string failures = test::AsNobody([&] {
    const Problems problems = WriteFile(state_);
    return Check("messages", Joined(ProblemTexts(problems)), "[Could not write report file GOLD.OUT.]") +
           Check("report", test::ReadFile(out_ + "/GOLD.OUT"), "an old report\r\n");
  });
  EXPECT_EQ(failures, "");
  EXPECT_EQ(test::TempFilesIn(out_), std::vector<std::string>{});
}

// An output path that names a file, or a directory below a file: nothing is written anywhere.
TEST_F(DirectoryFault, AnOutputPathThatIsNotADirectoryWritesNothing) {
  test::WriteFile(base_ / "plain", "a file\n");
  GoldRecord();
  for (const std::string& path : {base_ / "plain", base_ / "plain/out"}) {
    state_.paths.outputDir = path;
    EXPECT_EQ(ProblemTexts(WriteFile(state_)), std::vector<std::string>{"Could not write report file GOLD.OUT."});
    EXPECT_EQ(test::ReadFile(base_ / "plain"), "a file\n");
    EXPECT_FALSE(std::filesystem::exists(base_ / "GOLD.OUT"));
    EXPECT_EQ(test::Cwd(), base_.path());
  }
}

TEST_F(DirectoryFault, ADataDirectoryThatCannotBeWrittenKeepsTheMarketFile) {
  if (!test::CanRunAsNobody()) GTEST_SKIP() << "only root can run a child as another user";
  const std::string old = test::SyntheticMarket(60);
  test::WriteFile(data_ + "/GOLD.DAT", old);
  ::chmod((data_ + "/GOLD.DAT").c_str(), 0666);  // the file may be written, its directory not
  const std::string failures = test::AsNobody([&] {
    state_.MarketName = "GOLD.DAT";
    state_.NewData = std::make_unique<DataList>(DataList{991231, 1, 2, 0.5f, 1.5f, nullptr});
    const AddResult result = AddNewData(state_, platform_);
    return Check("outcome", result.outcome == AddOutcome::WriteFailed ? "WriteFailed" : "another", "WriteFailed") +
           Check("messages", Joined(ProblemTexts(result.problems)),
                 "[Could not write market file GOLD.DAT: Permission denied. The file was not changed.]");
  });
  EXPECT_EQ(failures, "");
  EXPECT_EQ(test::ReadFile(data_ + "/GOLD.DAT"), old);
  EXPECT_EQ(test::TempFilesIn(data_), std::vector<std::string>{});
}

}  // namespace

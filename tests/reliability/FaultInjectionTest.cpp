// Every writer of the program, failed at each step of its file replacement in turn (create,
// each write, sync, close, rename): the old file stays byte for byte as it was, the program
// says which file it could not write, and no temporary file is left. The run without a failure
// then writes the file; the steps it takes show its sync policy.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/NetTraining.h"
#include "analysis/ReportFile.h"
#include "app/cli/Commands.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "marketdata/DailyEntry.h"
#include "marketdata/DataFileEditor.h"
#include "marketdata/MarketUpdate.h"
#include "platform/EditWindow.h"
#include "platform/recording/RecordingEditor.h"
#include "tests/reliability/FaultOps.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

using Steps = std::vector<std::string>;
const Steps kSynced = {"create", "write", "sync", "close", "rename"};
const Steps kRenameOnly = {"create", "write", "close", "rename"};

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += text + "\n";
  return joined;
}

// One writer of the program: `run` makes it write `file` and returns what it said.
struct Writer {
  std::string file;
  std::string named;  // how its messages name the file
  std::function<std::string()> run;
};

// Fails each step of the writer's replacement in turn; returns the steps of the run that did
// not fail.
Steps FailEveryStep(const Writer& writer) {
  const std::string dir = std::filesystem::path(writer.file).parent_path().string();
  const std::string old = test::ReadFile(writer.file);
  for (int failAt = 1; failAt <= 20; ++failAt) {
    test::StepFailure ops(failAt);
    std::string said;
    {
      test::ScopedFileOps use(ops);
      said = writer.run();
    }
    if (!ops.Failed()) {
      EXPECT_EQ(said, "") << "a write without a failure complained";
      EXPECT_NE(test::ReadFile(writer.file), old) << "the write without a failure changed nothing";
      EXPECT_EQ(test::TempFilesIn(dir), Steps{});
      return ops.Steps();
    }
    const std::string step = ops.FailedStep() + " (step " + std::to_string(failAt) + ")";
    EXPECT_EQ(test::ReadFile(writer.file), old) << "after a failing " << step;
    EXPECT_NE(said.find(writer.named), std::string::npos) << "after a failing " << step << ": " << said;
    EXPECT_EQ(test::TempFilesIn(dir), Steps{}) << "after a failing " << step;
  }
  ADD_FAILURE() << "the writer never got through";
  return {};
}

class FaultInjection : public test::ProgramTest {
 protected:
  FaultInjection() : ProgramTest(TMainWindow::StartUp::ReadPathsFile), cwd_(base_.path()) {}

  std::string Dir(const std::string& name) {
    const std::string dir = base_ / name;
    std::filesystem::create_directories(dir);
    return dir;
  }

  test::TempDir base_;
  test::ScopedCwd cwd_;
};

TEST_F(FaultInjection, SavePathsKeepsTheOldPathsFile) {
  test::WriteFile(base_ / "ORVNT15.PTH", "/old/data\r\n/old/out\r\n/old/nets\r\n");
  TMainWindow& window = Window();
  state_.paths.dataDir = "/new/data";
  const Steps steps = FailEveryStep({base_ / "ORVNT15.PTH", "paths file ORVNT15.PTH", [&] {
                                       platform_.messages.clear();
                                       window.Command(CM_SAVEPATHS);
                                       return Joined(platform_.MessageTexts());
                                     }});
  EXPECT_EQ(steps, kSynced);
  EXPECT_EQ(test::ReadFile(base_ / "ORVNT15.PTH"), "/new/data\r\n/old/out\r\n/old/nets\r\n");
}

TEST_F(FaultInjection, ReportFileKeepsTheOldReport) {
  const std::string out = Dir("out");
  test::WriteFile(out + "/GOLD.OUT", "an old report\r\n");
  state_.Base_Path = base_.path();
  state_.paths.outputDir = out;
  AnalData* record = state_.NewAnalRecord();
  record->name = "GOLD";
  for (int row = 0; row < 20; ++row) record->Market_Info[row][col::date] = static_cast<float>(930101 + row);
  state_.HeadFile = state_.CurrFile = record;
  const Steps steps = FailEveryStep(
      {out + "/GOLD.OUT", "report file GOLD.OUT", [&] { return Joined(ProblemTexts(WriteFile(state_))); }});
  EXPECT_EQ(steps, kRenameOnly);
}

// A market file longer than one write of the replacement, so that each write fails in turn.
TEST_F(FaultInjection, DailyEntryKeepsTheOldMarketFileAtEveryWrite) {
  const std::string data = Dir("data");
  test::WriteFile(data + "/M.DAT", test::SyntheticMarket(2000));
  state_.Base_Path = base_.path();
  state_.paths.dataDir = data;
  const Steps steps =
      FailEveryStep({data + "/M.DAT", "market file M.DAT", [&] {
                       state_.MarketName = "M.DAT";
                       state_.NewData = std::make_unique<DataList>(DataList{991231, 1, 2, 0.5f, 1.5f, nullptr});
                       return Joined(ProblemTexts(AddNewData(state_, platform_).problems));
                     }});
  EXPECT_EQ(steps, (Steps{"create", "write", "write", "sync", "close", "rename"}));
}

// The update of a market file from a folder of CSV exports: a failing step fails that market
// alone, naming its file, and the file stays as it was.
TEST_F(FaultInjection, UpdateKeepsTheOldMarketFileAtEveryStep) {
  const std::string data = Dir("data");
  const std::string csv = Dir("csv");
  test::WriteFile(data + "/M.DAT", test::SyntheticMarket(20, 930101));
  test::WriteFile(csv + "/M.csv", "Date,Open,High,Low,Close\n1993-06-01,1,2,0.5,1.5\n");
  UpdateSettings settings;
  settings.folder = csv;
  const Steps steps = FailEveryStep({data + "/M.DAT", "market file M.DAT", [&] {
                                       std::string said;
                                       for (const MarketResult& m : UpdateMarkets(data, {"M.DAT"}, settings).markets)
                                         said += m.failed ? m.failure + "\n" : "";
                                       return said;
                                     }});
  EXPECT_EQ(steps, kSynced);
}

TEST_F(FaultInjection, EditorSaveKeepsTheOldFileAndTheText) {
  const std::string dir = Dir("data");
  const std::string path = dir + "/GOLD.DAT";
  test::WriteFile(path, "930104 1 2 3 4\r\n");
  TMainWindow& window = Window();
  RecordingEditors editors(platform_);
  window.Command(CM_EDITDATAFILE);
  ASSERT_NE(editors.Open(), nullptr);
  RecordingEditor& editor = *editors.Open();
  editors.openNames.push_back(path);
  editor.Choose(CM_FILEOPEN);
  editor.Type("930105 2 3 4 5\n");
  const Steps steps = FailEveryStep({path, path, [&] {
                                       editors.messages.clear();
                                       editor.Choose(CM_FILESAVE);
                                       EXPECT_EQ(editor.text, "930104 1 2 3 4\n930105 2 3 4 5\n");
                                       return Joined(editors.messages);
                                     }});
  EXPECT_EQ(steps, kSynced);
  EXPECT_FALSE(editor.modified);
  EXPECT_EQ(test::ReadFile(path), "930104 1 2 3 4\r\n930105 2 3 4 5\r\n");
  window.Editor()->CloseWindow();
}

TEST_F(FaultInjection, CsvImportKeepsTheOldMarketFile) {
  const std::string dir = Dir("data");
  std::string csv = "Date,Open,High,Low,Close\n";
  for (int day = 1; day <= 28; ++day) csv += "2021-02-" + std::to_string(100 + day).substr(1) + ",10,11,9,10.5\n";
  test::WriteFile(dir + "/in.csv", csv);
  test::WriteFile(dir + "/OUT.DAT", "930104 1 2 3 4\r\n");
  const Steps steps = FailEveryStep({dir + "/OUT.DAT", dir + "/OUT.DAT", [&] {
                                       ::testing::internal::CaptureStdout();
                                       ::testing::internal::CaptureStderr();
                                       ImportCsvCommand({dir + "/in.csv", dir + "/OUT.DAT"});
                                       ::testing::internal::GetCapturedStdout();
                                       return ::testing::internal::GetCapturedStderr();
                                     }});
  EXPECT_EQ(steps, kSynced);
}

TEST_F(FaultInjection, TrainingKeepsTheOldNetworkFile) {
  const std::string data = Dir("data");
  const std::string nets = Dir("nets");
  test::WriteFile(data + "/M.DAT", test::SyntheticMarket(200));
  test::WriteFile(nets + "/M.NET", "an old network\r\n");
  state_.Base_Path = base_.path();
  TrainingOptions options;
  options.epochs = 2;
  options.patience = 1;
  const Steps steps = FailEveryStep({nets + "/M.NET", nets + "/M.NET", [&] {
                                       const MarketTraining training = TrainMarket(data, nets, "M.DAT", options);
                                       return training.ok ? std::string() : training.message;
                                     }});
  // The record of the network's training, M.NET.range, is replaced the same way, before it.
  Steps both = kSynced;
  both.insert(both.end(), kSynced.begin(), kSynced.end());
  EXPECT_EQ(steps, both);
}

}  // namespace

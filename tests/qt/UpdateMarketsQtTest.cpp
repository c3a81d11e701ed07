// Data > Update Markets... through its real widgets: the choice of folder and markets, the work
// off the window's thread, the results table, the question about changed bars, the files
// written as orvant-cli update writes them, and the status bar afterwards.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <sstream>

#include "base/Paths.h"
#include "core/MainMenu.h"
#include "marketdata/MarketFile.h"
#include "platform/qt/QtMainWindow.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A market of 60 bars, one a day of the calendar from 930101 on.
std::string Market(double start, int seed) {
  std::istringstream lines(test::SyntheticMarket(60, 930101, start, seed));
  std::string content;
  int month = 1, day = 0;
  for (std::string line; std::getline(lines, line);) {
    if (++day > (month == 1 ? 31 : 28)) ++month, day = 1;
    content += std::to_string(930000 + month * 100 + day) + line.substr(line.find(' ')) + "\n";
  }
  return content;
}

// The CSV exports repeat GOLD's last day and bring one more, and change SILVER's last close.
const std::string kGold = Market(100.0, 3);
const std::string kSilver = Market(20.0, 4);

std::string LastLine(const std::string& file) {
  const std::size_t end = file.rfind("\r\n", file.size() - 3);
  return file.substr(end + 2, file.size() - end - 4);
}

// The CSV row of a market file line "yymmdd o h l c".
std::string CsvRow(const std::string& line, bool openAsClose = false) {
  std::istringstream fields(line);
  std::string date, open, high, low, close;
  fields >> date >> open >> high >> low >> close;
  return "19" + date.substr(0, 2) + "-" + date.substr(2, 2) + "-" + date.substr(4, 2) + "," + open + "," + high + "," +
         low + "," + (openAsClose ? open : close) + "\n";
}

class UpdateMarketsQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(base_ / "data");
    fs::create_directory(base_ / "csv");
    test::WriteFile(base_ / "data/GOLD.DAT", kGold);
    test::WriteFile(base_ / "data/SILVER.DAT", kSilver);
    const std::string goldLast = LastLine(kGold);
    test::WriteFile(base_ / "csv/gold.csv",
                    "Date,Open,High,Low,Close\n" + CsvRow(goldLast) + "1993-06-01,1,2,0.5,1.5\n");
    // SILVER's last day closing at its open: a changed bar.
    test::WriteFile(base_ / "csv/SILVER.csv", "Date,Open,High,Low,Close\n" + CsvRow(LastLine(kSilver), true) + "\n");
    program_.state.paths.dataDir = base_ / "data";
    // The analysis has loaded GOLD.
    FileList* gold = program_.state.FileNodes.New();
    gold->FileName = "GOLD.DAT";
    program_.state.Head = gold;
    ASSERT_TRUE(LoadMarketFiles(program_.state).empty());
    EnterDirectory(cwd_);
  }
  QString StatusField(int index) const {
    const QStringList texts = program_.window->StatusTexts();
    return index < texts.size() ? texts[index] : QString();
  }
  // Update Markets, when it opens, updates the ticked markets from the folder csv.
  void UpdateFromTheCsvFolder() {
    qtest::WhenModal("Update Markets", [this](QWidget& dialog) {
      dialog.findChild<QRadioButton*>("fromFolder")->setChecked(true);
      auto* folder = dialog.findChild<QLineEdit*>("folder");
      folder->clear();
      QTest::keyClicks(folder, QString::fromStdString(base_ / "csv"));
      ASSERT_TRUE(qtest::ClickButton(dialog, "Update"));
    });
  }
  std::vector<QStringList> TableOnClose(const QString& caption) {
    std::vector<QStringList> rows;
    qtest::WhenModal(caption, [&rows](QWidget& dialog) {
      auto* table = dialog.findChild<QTableWidget*>("table");
      ASSERT_NE(table, nullptr);
      for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c) row << table->item(r, c)->text();
        rows.push_back(row);
      }
      ASSERT_TRUE(qtest::ClickButton(dialog, "OK"));
    });
    return rows;
  }

  test::TempDir base_;
  const std::string cwd_ = test::Cwd();
  qtest::Program program_;
};

TEST_F(UpdateMarketsQtTest, TheTickedMarketsFromAFolderThenTheChangedBarReplacedOnYes) {
  EXPECT_TRUE(program_.window->MenuAction(CM_UPDATEMARKETS)->isEnabled());
  EXPECT_EQ(StatusField(4), "Updated: never");
  qtest::WhenModal("Update Markets", [this](QWidget& dialog) {
    auto* markets = dialog.findChild<QListWidget*>("markets");
    ASSERT_EQ(markets->count(), 2);
    EXPECT_EQ(markets->item(0)->text(), "GOLD.DAT");
    auto* update = dialog.findChild<QPushButton*>("update");
    dialog.findChild<QRadioButton*>("fromFolder")->setChecked(true);
    auto* folder = dialog.findChild<QLineEdit*>("folder");
    folder->clear();
    EXPECT_FALSE(update->isEnabled());  // no folder yet
    QTest::keyClicks(folder, QString::fromStdString(base_ / "csv"));
    EXPECT_TRUE(update->isEnabled());
    QTest::mouseClick(dialog.findChild<QPushButton*>("untickAll"), Qt::LeftButton);
    EXPECT_FALSE(update->isEnabled());  // no market ticked
    QTest::mouseClick(dialog.findChild<QPushButton*>("tickAll"), Qt::LeftButton);
    ASSERT_TRUE(qtest::ClickButton(dialog, "Update"));
  });
  const std::vector<QStringList> first = TableOnClose("Update Results");
  qtest::WhenModal("Update Markets", [](QWidget& box) { ASSERT_TRUE(qtest::ClickButton(box, "Yes")); });
  const std::vector<QStringList> second = TableOnClose("Update Results");
  program_.Trigger(CM_UPDATEMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled(20000));

  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0][0], "GOLD.DAT");
  EXPECT_EQ(first[0][2], "1");
  EXPECT_EQ(first[0][5], "GOLD.DAT: 1 new bar, 930601");
  EXPECT_EQ(first[1][0], "SILVER.DAT");
  EXPECT_EQ(first[1][4], "1");
  EXPECT_TRUE(first[1][5].startsWith("SILVER.DAT: 930301 differs (file ")) << first[1][5].toStdString();
  EXPECT_TRUE(first[1][5].endsWith("), kept")) << first[1][5].toStdString();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0][5], QString(first[1][5]).replace(", kept", ", replaced"));

  // The same files as the command line writes from the same exports.
  test::TempDir cli;
  fs::create_directory(cli / "data");
  test::WriteFile(cli / "data/GOLD.DAT", kGold);
  test::WriteFile(cli / "data/SILVER.DAT", kSilver);
  ASSERT_EQ(test::RunCommand("'" ORVANT_CLI "' update --replace-changed --data '" + (cli / "data") + "' --from '" +
                             (base_ / "csv") + "' >/dev/null"),
            0);
  for (const char* market : {"GOLD.DAT", "SILVER.DAT"})
    EXPECT_EQ(test::ReadFile(base_ / "data/" + market), test::ReadFile(cli / "data/" + market)) << market;
  EXPECT_NE(test::ReadFile(base_ / "data/GOLD.DAT"), kGold);

  // The folder is offered again the next time.
  QString offered;
  qtest::WhenModal("Update Markets", [&offered](QWidget& dialog) {
    offered = dialog.findChild<QLineEdit*>("folder")->text();
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("fromFolder")->isChecked());
    ASSERT_TRUE(qtest::ClickButton(dialog, "Cancel"));
  });
  program_.Trigger(CM_UPDATEMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(offered.toStdString(), base_ / "csv");

  // GOLD, which the analysis loaded, changed: the status bar says so, with the time of the run.
  EXPECT_TRUE(StatusField(4).startsWith("Updated: 20")) << StatusField(4).toStdString();
  EXPECT_TRUE(StatusField(4).endsWith(" UTC, analysis out of date")) << StatusField(4).toStdString();
}

TEST_F(UpdateMarketsQtTest, AFailedMarketIsShownAndTheRunIsNotKeptAsTheLastUpdate) {
  fs::remove(base_ / "csv/SILVER.csv");
  UpdateFromTheCsvFolder();
  const std::vector<QStringList> rows = TableOnClose("Update Results");
  program_.Trigger(CM_UPDATEMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled(20000));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][5], QString::fromStdString("SILVER (SILVER.csv): there is no file SILVER.csv in " +
                                               (base_ / "csv") + "; SILVER.DAT was not changed."));
  EXPECT_EQ(test::ReadFile(base_ / "data/SILVER.DAT"), kSilver);
  EXPECT_EQ(StatusField(4), "Updated: never, analysis out of date");
}

// Cancel in the progress dialog: the markets at work are finished, no other is started, and the
// table says where the run stopped.
TEST_F(UpdateMarketsQtTest, CancelStopsAfterTheMarketsAtWork) {
  fs::remove_all(base_ / "data");
  fs::remove_all(base_ / "csv");
  fs::create_directory(base_ / "data");
  fs::create_directory(base_ / "csv");
  // Exports of a whole history, long to read, so that Cancel comes while the first are at work.
  constexpr int kMarkets = 150;
  std::string history = "Date,Open,High,Low,Close\n";
  for (int i = 0; i < 8000; ++i) history += "1993-06-01,1,2,0.5,1.5\n";
  history += "1993-06-02,1,2,0.5,1.5\n";
  for (int k = 0; k < kMarkets; ++k) {
    const std::string name = "M" + std::to_string(100 + k);
    test::WriteFile(base_ / ("data/" + name + ".DAT"), kGold.substr(0, kGold.find("\n") + 1));
    test::WriteFile(base_ / ("csv/" + name + ".csv"), history);
  }
  UpdateFromTheCsvFolder();
  qtest::WhenModal("ORVANT", [](QWidget& progress) { ASSERT_TRUE(qtest::ClickButton(progress, "Cancel")); });
  QString note;
  qtest::WhenModal("Update Results", [&note](QWidget& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>())
      if (label->text().contains("Stopped")) note = label->text();
    ASSERT_TRUE(qtest::ClickButton(dialog, "OK"));
  });
  program_.Trigger(CM_UPDATEMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled(60000));
  int updated = 0;
  for (int k = 0; k < kMarkets; ++k) {
    const std::string file = test::ReadFile(base_ / ("data/M" + std::to_string(100 + k) + ".DAT"));
    updated += file.find("930602") != std::string::npos ? 1 : 0;
  }
  EXPECT_GT(updated, 0);
  EXPECT_LT(updated, kMarkets);
  EXPECT_TRUE(note.contains("Stopped after " + QString::number(updated) + " markets; what they wrote stays."))
      << note.toStdString();
  EXPECT_EQ(StatusField(4), "Updated: never");  // a stopped run is no update of the whole
}

}  // namespace

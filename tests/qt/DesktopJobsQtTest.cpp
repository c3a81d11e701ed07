// The desktop program's added jobs through their real widgets: Data > Import CSV... from the file
// dialog through the preview to the market file, compared with what orvant-cli import-csv writes;
// Reports > Market Overview... after a six-market road, against each basic report and against
// orvant-cli analyze --overview-csv; Analysis > Train Neural Nets... on two small real markets,
// against orvant-cli train, with Cancel, and with the window's thread at work throughout.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "reports/BasicReportDialog.h"
#include "reports/MarketGraphDialog.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A CSV of a real market: a header, ISO dates, the file's prices; one row with its high below its
// low is put in after the header and must be left out, with its line number.
std::string CsvOf(const std::string& marketFile) {
  std::istringstream lines(test::ReadFile(marketFile));
  std::string csv = "Date,Open,High,Low,Close\n2010-06-01,10,9,11,10\n", line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string date, open, high, low, close;
    if (!(fields >> date >> open >> high >> low >> close) || date.size() != 6) continue;
    csv += "20" + date.substr(0, 2) + "-" + date.substr(2, 2) + "-" + date.substr(4, 2) + "," + open + "," + high +
           "," + low + "," + close + "\n";
  }
  return csv;
}

QStringList Labels(QWidget& window) {
  QStringList texts;
  for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// The program's Qt platform, keeping every text the work reports to its progress dialog, in
// order: the dialog shows only the latest at each of its ticks, so a fast run shows few.
class ProgressRecordingPlatform : public QtPlatform {
 public:
  void RunWithProgressText(TWindow* owner, std::string_view caption, const TextProgressWork& work) override {
    QtPlatform::RunWithProgressText(owner, caption, [&](const TextProgress& progress) {
      work([&](double done, const std::string& text) {
        {
          const std::lock_guard<std::mutex> lock(mutex_);
          if (reports_.isEmpty() || reports_.back() != QString::fromStdString(text))
            reports_ << QString::fromStdString(text);
        }
        return progress(done, text);
      });
    });
  }
  QStringList Reports() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }

 private:
  std::mutex mutex_;
  QStringList reports_;
};

class DesktopJobsQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::RealMarketsPresent());
    fs::create_directory(base_ / "data");
    test::WriteFile(base_ / "silver.csv", CsvOf(test::MarketsDir() + "/SILVER.DAT"));
    program_.state.Base_Path = base_.path();
    program_.state.paths.dataDir = base_ / "data";
  }
  // What orvant-cli import-csv writes from `csv`.
  std::string CliImport(const std::string& csv) {
    const std::string out = base_ / "cli.DAT";
    EXPECT_EQ(test::RunCommand("'" ORVANT_CLI "' import-csv '" + csv + "' '" + out + "' 2>/dev/null"), 0);
    return test::ReadFile(out);
  }
  // The file dialog titled `caption`, choosing `file`.
  void ChooseInFileDialog(const std::string& file, const QString& caption = "Import CSV") {
    qtest::WhenModal(caption, [file](QWidget& window) {
      auto* dialog = qobject_cast<QFileDialog*>(&window);
      ASSERT_NE(dialog, nullptr);
      const fs::path path(file);
      dialog->setDirectory(QString::fromStdString(path.parent_path().string()));
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(path.filename().string()));
      static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    });
  }

  test::TempDir base_;
  test::ScopedCwd cwd_{base_.path()};  // the base directory, which the analysis steps return to
  ProgressRecordingPlatform* recorder_ = new ProgressRecordingPlatform;  // owned by program_
  qtest::Program program_{TMainWindow::StartUp::Headless, std::unique_ptr<QtPlatform>(recorder_)};
};

TEST_F(DesktopJobsQtTest, ImportedMarketFileIsWhatTheCliWrites) {
  ChooseInFileDialog(base_ / "silver.csv");
  QStringList facts, dropped;
  QString target, told;
  int firstRows = 0;
  qtest::WhenModal("CSV Import Preview", [&](QWidget& preview) {
    facts = Labels(preview);
    for (int i = 0; i < preview.findChild<QListWidget*>("dropped")->count(); ++i)
      dropped << preview.findChild<QListWidget*>("dropped")->item(i)->text();
    firstRows = preview.findChild<QTableWidget*>("table")->rowCount();
    auto* name = preview.findChild<QLineEdit*>("target");
    target = name->text();
    name->setText("MYSILVER.DAT");
    ASSERT_TRUE(qtest::ClickButton(preview, "Import"));
  });
  qtest::WhenModal("Information", [&](QWidget& box) { told = qtest::AcceptMessage(box); });
  program_.Trigger(CM_IMPORTCSV);
  ASSERT_TRUE(qtest::ModalsHandled());

  EXPECT_EQ(target, "SILVER.DAT");
  EXPECT_TRUE(facts.contains(
      "Columns: date = \"Date\" (column 1), open = \"Open\" (column 2), high = \"High\" (column 3), low = \"Low\" "
      "(column 4), close = \"Close\" (column 5)"))
      << facts.join("\n").toStdString();
  EXPECT_TRUE(facts.contains("Date form: YYYY-MM-DD"));
  EXPECT_TRUE(facts.contains("Separator: comma"));
  EXPECT_EQ(dropped, QStringList{"dropped 1 row with a high below the low: line 2"});
  EXPECT_EQ(firstRows, 10);
  const std::string written = test::ReadFile(base_ / "data/MYSILVER.DAT");
  EXPECT_EQ(written, CliImport(base_ / "silver.csv"));
  EXPECT_TRUE(told.startsWith(QString::fromStdString(base_ / "data/MYSILVER.DAT") + ": ")) << told.toStdString();
  EXPECT_TRUE(told.contains("daily bars from 2011 to 2023 (dates 110217 to 230911)")) << told.toStdString();
}

TEST_F(DesktopJobsQtTest, CancelWritesNothingAndAnExistingFileIsReplacedOnlyOnYes) {
  // Cancel in the preview: nothing is written.
  ChooseInFileDialog(base_ / "silver.csv");
  qtest::WhenModal("CSV Import Preview", [](QWidget& preview) { ASSERT_TRUE(qtest::ClickButton(preview, "Cancel")); });
  program_.Trigger(CM_IMPORTCSV);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(fs::is_empty(base_ / "data"));

  // An existing file: No returns to the preview, which is then cancelled; the file is as it was.
  test::WriteFile(base_ / "data/SILVER.DAT", "old\r\n");
  QString question;
  ChooseInFileDialog(base_ / "silver.csv");
  qtest::WhenModal("CSV Import Preview", [](QWidget& preview) { ASSERT_TRUE(qtest::ClickButton(preview, "Import")); });
  qtest::WhenModal("Import CSV", [&](QWidget& box) {
    question = qtest::MessageText(box);
    ASSERT_TRUE(qtest::ClickButton(box, "No"));
  });
  qtest::WhenModal("CSV Import Preview", [](QWidget& preview) { ASSERT_TRUE(qtest::ClickButton(preview, "Cancel")); });
  program_.Trigger(CM_IMPORTCSV);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(question, QString::fromStdString(base_ / "data/SILVER.DAT") + " already exists. Replace it?");
  EXPECT_EQ(test::ReadFile(base_ / "data/SILVER.DAT"), "old\r\n");

  // Yes replaces it.
  ChooseInFileDialog(base_ / "silver.csv");
  qtest::WhenModal("CSV Import Preview", [](QWidget& preview) { ASSERT_TRUE(qtest::ClickButton(preview, "Import")); });
  qtest::WhenModal("Import CSV", [](QWidget& box) { ASSERT_TRUE(qtest::ClickButton(box, "Yes")); });
  qtest::WhenMessage("Information");
  program_.Trigger(CM_IMPORTCSV);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(test::ReadFile(base_ / "data/SILVER.DAT"), CliImport(base_ / "silver.csv"));
}

// The four real markets of the tree and two made ones.
const std::vector<std::string> kSixMarkets = {"CRUDE.DAT",  "DJIA.DAT",  "SILVER.DAT",
                                              "USDJPY.DAT", "MADEA.DAT", "MADEB.DAT"};

// Six markets with networks, selected, preprocessed, correlated and run.
class OverviewQtTest : public DesktopJobsQtTest {
 protected:
  void SetUp() override {
    DesktopJobsQtTest::SetUp();
    fs::create_directory(base_ / "nets");
    fs::create_directory(base_ / "out");
    fs::create_directory(base_ / "cli-out");
    test::WriteFile(base_ / "data/MADEA.DAT", test::SyntheticMarket(200, 230101, 50.0, 3));
    test::WriteFile(base_ / "data/MADEB.DAT", test::SyntheticMarket(200, 230101, 120.0, 4));
    for (const std::string& market : kSixMarkets) {
      if (!fs::exists(base_ / "data/" + market))
        fs::copy_file(test::MarketsDir() + "/" + market, base_ / "data/" + market);
      const std::string name = market.substr(0, market.find('.'));
      test::WriteFile(base_ / "nets/" + name + ".NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, -40.0f, 40.0f)));
    }
    program_.state.paths.netsDir = base_ / "nets";
    program_.state.paths.outputDir = base_ / "out";
    SetMarketList(program_.state, kSixMarkets);
    program_.frame->SelectionConfirmed();
  }
  void Step(int id) {
    qtest::WhenMessage("Information");
    program_.Trigger(id);
    ASSERT_TRUE(qtest::ModalsHandled());
  }
  // The cells of the overview's table, row by row, in the order shown.
  static std::vector<QStringList> Cells(QTableWidget& table) {
    std::vector<QStringList> rows;
    for (int r = 0; r < table.rowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < table.columnCount(); ++c) row << table.item(r, c)->text();
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(OverviewQtTest, ListsEveryMarketWithItsBasicReportSortsAndSavesWhatTheCliWrites) {
  Step(CM_PREPROCESSDATA);
  // Before Run Neural Nets the verdicts are blank and nothing is told.
  qtest::WhenModal("Market Overview", [&](QWidget& dialog) {
    auto* table = dialog.findChild<QTableWidget*>("table");
    ASSERT_EQ(table->rowCount(), 6);
    for (const QStringList& row : Cells(*table)) {
      EXPECT_FALSE(row[2].isEmpty());
      for (int c = 10; c < 17; ++c) EXPECT_TRUE(row[c].isEmpty()) << c;
    }
    ASSERT_TRUE(qtest::ClickButton(dialog, "OK"));
  });
  program_.Trigger(CM_OVERVIEW);
  ASSERT_TRUE(qtest::ModalsHandled());

  Step(CM_CORRELATE);
  Step(CM_RUNNEURALNETS);
  std::vector<QStringList> shown, reports, sorted;
  QStringList filtered;
  QString graphOf;
  const std::string csv = base_ / "overview.csv";
  qtest::WhenModal("Market Overview", [&](QWidget& dialog) {
    auto* table = dialog.findChild<QTableWidget*>("table");
    shown = Cells(*table);
    // Enter on each row opens that market's basic report.
    for (int r = 0; r < table->rowCount(); ++r) {
      qtest::WhenModal("Basic Report", [&](QWidget& report) {
        reports.push_back(
            {qtest::Text(report, BasicReportControl::Market), qtest::Text(report, BasicReportControl::Trend),
             qtest::Text(report, BasicReportControl::ThirdLabel), qtest::Text(report, BasicReportControl::Third),
             qtest::Text(report, BasicReportControl::Outlook), qtest::Text(report, BasicReportControl::StopLoss)});
        qtest::Click(report, IDOK);
      });
      table->setCurrentCell(r, 0);
      QTest::keyClick(table, Qt::Key_Return);
    }
    // A double click opens the graph, with no series ticked.
    qtest::WhenModal("Market Graph", [&](QWidget& graph) {
      graphOf = qtest::Text(graph, MarketGraphControl::Market);
      qtest::Click(graph, IDOK);
    });
    const QRect cell = table->visualItemRect(table->item(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());  // a double click starts as a click
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // A click on the heading of Close sorts by it.
    auto* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2));
    sorted = Cells(*table);
    auto* filter = dialog.findChild<QLineEdit*>("filter");
    QTest::keyClicks(filter, "i");
    for (int r = 0; r < table->rowCount(); ++r)
      if (!table->isRowHidden(r)) filtered << table->item(r, 0)->text();
    filter->clear();
    ChooseInFileDialog(csv, "Save as CSV");
    qtest::WhenMessage("Information");
    ASSERT_TRUE(qtest::ClickButton(dialog, "Save as CSV..."));
    ASSERT_TRUE(qtest::ClickButton(dialog, "OK"));
  });
  program_.Trigger(CM_OVERVIEW);
  ASSERT_TRUE(qtest::ModalsHandled());

  ASSERT_EQ(shown.size(), 6u);
  ASSERT_EQ(reports.size(), 6u);
  for (std::size_t r = 0; r < shown.size(); ++r) {
    SCOPED_TRACE(shown[r][0].toStdString());
    EXPECT_EQ(shown[r][0], QString::fromStdString(kSixMarkets[r].substr(0, kSixMarkets[r].find('.'))));
    EXPECT_EQ(shown[r][0], reports[r][0]);
    EXPECT_EQ(shown[r].mid(10, 5), reports[r].mid(1, 5));
    EXPECT_FALSE(shown[r][15].isEmpty());  // the neural price
    EXPECT_TRUE(shown[r][1].startsWith("20"));
  }
  EXPECT_EQ(graphOf, shown[1][0]);
  for (std::size_t r = 1; r < sorted.size(); ++r) EXPECT_LE(sorted[r - 1][2].toDouble(), sorted[r][2].toDouble());
  EXPECT_NE(sorted, shown);
  filtered.sort();
  EXPECT_EQ(filtered, (QStringList{"DJIA", "SILVER"}));

  std::string files;
  for (const std::string& market : kSixMarkets) files += " " + market;
  const std::string cliCsv = base_ / "cli-overview.csv";
  EXPECT_EQ(test::RunCommand("'" ORVANT_CLI "' analyze --data '" + (base_ / "data") + "' --nets '" + (base_ / "nets") +
                             "' --out '" + (base_ / "cli-out") + "' --overview-csv '" + cliCsv + "'" + files +
                             " >/dev/null 2>&1"),
            0);
  EXPECT_EQ(test::ReadFile(csv), test::ReadFile(cliCsv));
}

// Enter in the filter field moves to the table, on the first market shown; with a market
// highlighted it opens that market's basic report; the overview stays open throughout. The
// headings say what their columns hold, and ADX's that the index is signed.
TEST_F(OverviewQtTest, EnterInTheFilterMovesToTheTableOrOpensTheReportAndNeverCloses) {
  Step(CM_PREPROCESSDATA);
  Step(CM_CORRELATE);
  Step(CM_RUNNEURALNETS);
  QStringList headings;
  QString adxTip, reportOf, selected;
  bool tableFocused = false, openAfterEnter = false, openAfterReport = false;
  qtest::WhenModal("Market Overview", [&](QWidget& dialog) {
    auto* table = dialog.findChild<QTableWidget*>("table");
    for (int c = 0; c < table->columnCount(); ++c) {
      headings << table->horizontalHeaderItem(c)->text();
      if (headings.back() == "ADX") adxTip = table->horizontalHeaderItem(c)->toolTip();
    }
    auto* filter = dialog.findChild<QLineEdit*>("filter");
    filter->setFocus();
    QTest::keyClicks(filter, "SIL");
    table->clearSelection();
    QTest::keyClick(filter, Qt::Key_Return);
    openAfterEnter = dialog.isVisible();
    tableFocused = dialog.focusWidget() == table;
    if (table->currentRow() >= 0) selected = table->item(table->currentRow(), 0)->text();
    qtest::WhenModal("Basic Report", [&](QWidget& report) {
      reportOf = qtest::Text(report, BasicReportControl::Market);
      qtest::Click(report, IDOK);
    });
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Return);
    openAfterReport = dialog.isVisible();
    ASSERT_TRUE(qtest::ClickButton(dialog, "OK"));
  });
  program_.Trigger(CM_OVERVIEW);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(openAfterEnter);
  EXPECT_TRUE(tableFocused);
  EXPECT_EQ(selected, "SILVER");
  EXPECT_EQ(reportOf, "SILVER");
  EXPECT_TRUE(openAfterReport);
  EXPECT_TRUE(headings.contains("State or Strength"));
  EXPECT_FALSE(headings.contains("Third Label"));
  EXPECT_TRUE(adxTip.contains(QString::fromUtf8("signed, from \u2212100 to 100"))) << adxTip.toStdString();
}

}  // namespace

namespace {

// Two small real markets: the last 200 days of CRUDE and of SILVER.
class TrainingQtTest : public DesktopJobsQtTest {
 protected:
  void SetUp() override {
    DesktopJobsQtTest::SetUp();
    for (const char* market : {"CRUDE.DAT", "SILVER.DAT"}) WriteLastDays(market, 200);
    program_.state.paths.netsDir = base_ / "nets";
  }
  // The data directory's `market`: the last `days` lines of the real one.
  void WriteLastDays(const std::string& market, std::size_t days) {
    std::istringstream lines(test::ReadFile(test::MarketsDir() + "/" + market));
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line + "\n");
    std::string tail;
    for (std::size_t i = all.size() - days; i < all.size(); ++i) tail += all[i];
    test::WriteFile(base_ / "data/" + market, tail);
  }
  // The training dialog: both markets offered and ticked; the seed set; Train.
  void ChooseBothWithSeed(const QString& seed) {
    qtest::WhenModal("Train Neural Nets", [seed](QWidget& dialog) {
      auto* markets = dialog.findChild<QListWidget*>("markets");
      ASSERT_EQ(markets->count(), 2);
      EXPECT_EQ(markets->item(0)->text(), "CRUDE.DAT");
      EXPECT_EQ(markets->item(1)->checkState(), Qt::Checked);
      auto* field = dialog.findChild<QLineEdit*>("seed");
      field->clear();
      QTest::keyClicks(field, seed);
      ASSERT_TRUE(qtest::ClickButton(dialog, "Train"));
    });
  }
  // Follows the progress dialog's texts while it is open; cancels at once when `cancel`.
  void FollowProgress(QStringList& texts, bool cancel) {
    qtest::WhenModal("ORVANT", [&texts, cancel](QWidget& window) {
      auto* dialog = qobject_cast<QProgressDialog*>(&window);
      ASSERT_NE(dialog, nullptr);
      auto* follow = new QTimer(dialog);
      QObject::connect(follow, &QTimer::timeout, [&texts, dialog] {
        if (texts.isEmpty() || texts.back() != dialog->labelText()) texts << dialog->labelText();
      });
      follow->start(5);
      if (cancel) {
        ASSERT_TRUE(qtest::ClickButton(window, "Cancel"));
      }
    });
  }
  // The cells of the results table, row by row, then the dialog's texts, once it has been closed.
  const std::vector<QStringList>& ResultsOnClose() {
    qtest::WhenModal("Training Results", [this](QWidget& dialog) {
      std::vector<QStringList>& rows = results_;
      auto* table = dialog.findChild<QTableWidget*>("table");
      for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c) row << table->item(r, c)->text();
        rows.push_back(row);
      }
      rows.push_back(Labels(dialog));
      ASSERT_TRUE(qtest::ClickButton(dialog, "OK"));
    });
    return results_;
  }
  // The files of the nets directory, by name.
  std::vector<std::string> NetsWritten() const {
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(base_ / "nets"))
      written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    return written;
  }
  std::vector<QStringList> results_;
};

TEST_F(TrainingQtTest, TrainsOffTheWindowsThreadIntoTheFilesOfTheCli) {
  ChooseBothWithSeed("7");
  QStringList progress;
  FollowProgress(progress, false);
  const std::vector<QStringList>& results = ResultsOnClose();
  // A timer of the window's thread keeps firing while the networks are trained.
  int ticks = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
  heartbeat.start(5);
  program_.Trigger(CM_TRAINNETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  heartbeat.stop();

  const std::string cliNets = base_ / "cli-nets";
  std::string out, err;
  ASSERT_EQ(test::RunCommand("'" ORVANT_CLI "' train --seed 7 --data '" + (base_ / "data") + "' --nets '" + cliNets +
                                 "' CRUDE.DAT SILVER.DAT",
                             &out, &err),
            0)
      << err;
  for (const char* net : {"CRUDE.NET", "SILVER.NET"})
    EXPECT_EQ(test::ReadFile(base_ / "nets/" + net), test::ReadFile(cliNets + "/" + net)) << net;

  ASSERT_EQ(results.size(), 3u);
  for (int r = 0; r < 2; ++r) {
    const QStringList& row = results[static_cast<std::size_t>(r)];
    SCOPED_TRACE(row.join(" ").toStdString());
    // The samples and errors as orvant-cli train prints them.
    EXPECT_NE(out.find(row[0].toStdString() + ": " + row[1].toStdString() + " samples"), std::string::npos) << out;
    EXPECT_NE(out.find("network " + row[2].toStdString() + ", no change " + row[3].toStdString()), std::string::npos);
    EXPECT_NE(out.find("today's close\": " + row[5].toStdString()), std::string::npos);
  }
  EXPECT_TRUE(results[2].join(" ").contains("nothing here says that trading on the networks would earn anything"));
  // Every report of the work, however fast the build: each market's epochs in turn, and the first
  // one's figures while the second is at work.
  const QStringList reports = recorder_->Reports();
  const QString all = reports.join("|");
  EXPECT_TRUE(reports.filter("Market 1 of 2: CRUDE.DAT, epoch").size() > 0) << all.toStdString();
  EXPECT_TRUE(reports.filter("Market 2 of 2: SILVER.DAT, epoch").size() > 0) << all.toStdString();
  EXPECT_LT(all.indexOf("Market 1 of 2: CRUDE.DAT, epoch"), all.indexOf("Market 2 of 2: SILVER.DAT, epoch"));
  EXPECT_TRUE(reports.filter("CRUDE.DAT: network ").size() > 0) << all.toStdString();
  // What the dialog showed is among what was reported.
  for (const QString& shown : progress)
    if (shown.contains("\n\n")) {
      EXPECT_TRUE(reports.contains(shown.section("\n\n", 1))) << shown.toStdString();
    }
  EXPECT_GT(ticks, 5);
}

TEST_F(TrainingQtTest, CancelStopsAfterTheMarketAtWorkAndKeepsItsNetwork) {
  WriteLastDays("CRUDE.DAT", 1000);  // long enough to be at work when Cancel is pressed
  ChooseBothWithSeed("1");
  QStringList progress;
  FollowProgress(progress, true);
  const std::vector<QStringList>& results = ResultsOnClose();
  program_.Trigger(CM_TRAINNETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  const std::vector<std::string> written = NetsWritten();
  // The network with the record of its training beside it.
  EXPECT_EQ(written, (std::vector<std::string>{"CRUDE.NET", "CRUDE.NET.range"}));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0][0], "CRUDE.DAT");
  EXPECT_TRUE(results[1].join(" ").contains("Stopped after 1 of 2 markets; the networks written are kept."));
}

// Networks that exist are replaced only after one question; No trains nothing.
TEST_F(TrainingQtTest, AsksOnceBeforeReplacingNetworks) {
  fs::create_directory(base_ / "nets");
  for (const char* net : {"CRUDE.NET", "SILVER.NET"}) test::WriteFile(base_ / "nets/" + net, "old\r\n");
  QString question;
  ChooseBothWithSeed("1");
  qtest::WhenModal("Train Neural Nets", [&](QWidget& box) {
    question = qtest::MessageText(box);
    ASSERT_TRUE(qtest::ClickButton(box, "No"));
  });
  program_.Trigger(CM_TRAINNETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(question, QString::fromStdString("Replace the networks of 2 markets?\n\nTheir files in " +
                                             (base_ / "nets") + " (CRUDE.NET, SILVER.NET) will be written anew."));
  for (const char* net : {"CRUDE.NET", "SILVER.NET"}) EXPECT_EQ(test::ReadFile(base_ / "nets/" + net), "old\r\n");

  int questions = 0;
  ChooseBothWithSeed("1");
  qtest::WhenModal("Train Neural Nets", [&](QWidget& box) {
    ++questions;
    ASSERT_TRUE(qtest::ClickButton(box, "Yes"));
  });
  QStringList progress;
  FollowProgress(progress, false);
  ResultsOnClose();
  program_.Trigger(CM_TRAINNETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(questions, 1);
  for (const char* net : {"CRUDE.NET", "SILVER.NET"}) EXPECT_NE(test::ReadFile(base_ / "nets/" + net), "old\r\n");
}

TEST_F(TrainingQtTest, TheFilterAndTheTickButtonsChooseAFewOfManyMarkets) {
  qtest::WhenModal("Train Neural Nets", [](QWidget& dialog) {
    auto* markets = dialog.findChild<QListWidget*>("markets");
    ASSERT_EQ(markets->count(), 2);
    QPushButton* train = nullptr;
    for (auto* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "Train") train = button;
    ASSERT_NE(train, nullptr);
    ASSERT_TRUE(qtest::ClickButton(dialog, "Untick All"));
    EXPECT_EQ(markets->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(markets->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(train->isEnabled());
    ASSERT_TRUE(qtest::ClickButton(dialog, "Tick All"));
    EXPECT_TRUE(train->isEnabled());
    QTest::keyClicks(dialog.findChild<QLineEdit*>("filter"), "sil");
    EXPECT_TRUE(markets->item(0)->isHidden());
    EXPECT_FALSE(markets->item(1)->isHidden());
    ASSERT_TRUE(qtest::ClickButton(dialog, "Tick Only Shown"));
    EXPECT_EQ(markets->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(markets->item(1)->checkState(), Qt::Checked);
    ASSERT_TRUE(qtest::ClickButton(dialog, "Train"));
  });
  QStringList progress;
  FollowProgress(progress, false);
  const std::vector<QStringList>& results = ResultsOnClose();
  program_.Trigger(CM_TRAINNETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  const std::vector<std::string> written = NetsWritten();
  // The network with the record of its training beside it.
  EXPECT_EQ(written, (std::vector<std::string>{"SILVER.NET", "SILVER.NET.range"}));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0][0], "SILVER.DAT");
}

}  // namespace

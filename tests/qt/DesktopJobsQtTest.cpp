// The desktop program's added jobs through their real widgets: Data > Import CSV... from the file
// dialog through the preview to the market file, compared with what orvant-cli import-csv writes.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>
#include <filesystem>
#include <sstream>

#include "core/MainMenu.h"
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
    csv += "20" + date.substr(0, 2) + "-" + date.substr(2, 2) + "-" + date.substr(4, 2) + "," + open + "," + high + "," +
           low + "," + close + "\n";
  }
  return csv;
}

QStringList Labels(QWidget& window) {
  QStringList texts;
  for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

class DesktopJobsQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::RealMarketsPresent());
    fs::create_directory(base_ / "data");
    test::WriteFile(base_ / "silver.csv", CsvOf(test::MarketsDir() + "/SILVER.DAT"));
    program_.state.Base_Path = base_.path();
    program_.state.PathBoxData.inputLineData = base_ / "data";
  }
  // What orvant-cli import-csv writes from `csv`.
  std::string CliImport(const std::string& csv) {
    const std::string out = base_ / "cli.DAT";
    EXPECT_EQ(test::RunCommand("'" ORVANT_CLI "' import-csv '" + csv + "' '" + out + "' 2>/dev/null"), 0);
    return test::ReadFile(out);
  }
  // The file dialog of Import CSV, choosing `file`.
  void ChooseInFileDialog(const std::string& file) {
    qtest::WhenModal("Import CSV", [file](QWidget& window) {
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
  qtest::Program program_;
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

}  // namespace

// The CSV grammar of dates and numbers through both front ends: each case of one table is
// imported by orvant-cli import-csv and through Data > Import CSV...'s preview, with the same
// market file, the same facts and the same reasons. Also the preview's choice of date order,
// which defaults to the order of the user's locale.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTableWidget>
#include <filesystem>

#include "core/MainMenu.h"
#include "tests/marketdata/CsvGrammarCases.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

QStringList Labels(QWidget& window) {
  QStringList texts;
  for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// What the preview showed.
struct Shown {
  QStringList facts, dropped;
  std::vector<std::string> rows;  // the first bars, their fields joined as a market file writes them
  bool asked = false;             // it offered a choice of date order
  int orderShownFirst = -1;
};

Shown Read(QWidget& preview) {
  Shown shown;
  shown.facts = Labels(preview);
  auto* dropped = preview.findChild<QListWidget*>("dropped");
  for (int i = 0; i < dropped->count(); ++i) shown.dropped << dropped->item(i)->text();
  auto* table = preview.findChild<QTableWidget*>("table");
  for (int r = 0; r < table->rowCount(); ++r) {
    std::string row;
    for (int c = 0; c < table->columnCount(); ++c)
      row += (c > 0 ? "    " : "") + table->item(r, c)->text().toStdString();
    shown.rows.push_back(row);
  }
  return shown;
}

class CsvImportQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(base_ / "data");
    program_.state.Base_Path = base_.path();
    program_.state.paths.dataDir = base_ / "data";
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  void ChooseInFileDialog(const std::string& file) {
    qtest::WhenModal("Import CSV", [file](QWidget& window) {
      auto* dialog = qobject_cast<QFileDialog*>(&window);
      ASSERT_NE(dialog, nullptr);
      dialog->setDirectory(QString::fromStdString(fs::path(file).parent_path().string()));
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(fs::path(file).filename()));
      static_cast<QDialog*>(dialog)->accept();
    });
  }

  // Imports `file` through the preview, choosing `order` where it asks ("dmy", "mdy", or "" to
  // keep what it proposes); what it showed. `refusal` receives the message of a refused file.
  Shown ImportInDesktop(const std::string& file, const std::string& order, QString* refusal) {
    Shown shown;
    ChooseInFileDialog(file);
    if (refusal != nullptr) {
      qtest::WhenMessage("ORVANT 1.5", refusal);
    } else {
      qtest::WhenModal("CSV Import Preview", [&](QWidget& preview) {
        if (auto* choice = preview.findChild<QComboBox*>("dateOrder")) {
          shown.asked = true;
          shown.orderShownFirst = choice->currentIndex();
          if (!order.empty()) choice->setCurrentIndex(order == "mdy" ? 1 : 0);
        }
        const int asked = shown.orderShownFirst;
        shown = Read(preview);
        shown.asked = asked >= 0, shown.orderShownFirst = asked;
        ASSERT_TRUE(qtest::ClickButton(preview, "Import"));
      });
      qtest::WhenMessage("Information");
    }
    program_.Trigger(CM_IMPORTCSV);
    EXPECT_TRUE(qtest::ModalsHandled());
    return shown;
  }

  test::TempDir base_;
  test::ScopedCwd cwd_{base_.path()};
  qtest::Program program_;
};

TEST_F(CsvImportQtTest, EachCaseReadsAlikeOnTheCommandLineAndInThePreview) {
  for (const csvcases::GrammarCase& c : csvcases::Cases()) {
    SCOPED_TRACE(c.what);
    const std::string csv = base_ / "in.csv", out = base_ / "cli.DAT", desk = base_ / "data/IN.DAT";
    fs::remove(out);
    fs::remove(desk);
    test::WriteFile(csv, c.csv);
    const std::string option = *c.order ? std::string(" --date-order ") + c.order : std::string();
    std::string err;
    const int status =
        test::RunCommand("'" ORVANT_CLI "' import-csv" + option + " '" + csv + "' '" + out + "'", nullptr, &err);
    std::vector<std::string> notes;
    for (const std::string& note : c.leftOut) notes.push_back(csv + ": " + note);
    if (!c.refusal.empty()) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(
          err, Joined(notes, "\n") + "Could not import " + csv + ": " + c.refusal + "; " + out + " was not written.\n");
      EXPECT_FALSE(fs::exists(out));
      QString told;
      ImportInDesktop(csv, c.order, &told);
      EXPECT_EQ(told.toStdString(), "Could not import " + csv + ": " + c.refusal + "; nothing was written.");
      EXPECT_FALSE(fs::exists(desk));
      continue;
    }
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(test::ReadFile(out), Joined(c.lines, "\r\n"));
    EXPECT_EQ(err, Joined(notes, "\n"));

    const Shown shown = ImportInDesktop(csv, c.order, nullptr);
    EXPECT_EQ(test::ReadFile(desk), Joined(c.lines, "\r\n"));
    EXPECT_EQ(shown.rows, c.lines);
    EXPECT_EQ(shown.asked, *c.order != '\0');
    for (const std::string& fact : {c.dateForm, c.dateOrder, c.numbers})
      EXPECT_TRUE(shown.facts.contains(QString::fromStdString(fact))) << fact << "\n"
                                                                      << shown.facts.join("\n").toStdString();
    QStringList dropped;
    for (const std::string& note : c.leftOut) dropped << QString::fromStdString(note);
    EXPECT_EQ(shown.dropped, dropped.isEmpty() ? QStringList{"none"} : dropped);
  }
}

// Where the dates do not tell the order, the command line names the option and writes nothing,
// and the preview proposes the order of the user's locale: nothing else that is read depends on
// the locale.
TEST_F(CsvImportQtTest, AnUndecidableFileNeedsTheOrderAndThePreviewProposesTheLocalesOrder) {
  const std::string csv = base_ / "in.csv", out = base_ / "cli.DAT";
  test::WriteFile(csv, std::string(csvcases::kHeader) + "01/02/2024,1,2,1,1.5\n03/04/2024,1,2,1,1.5\n");
  std::string err;
  EXPECT_EQ(test::RunCommand("'" ORVANT_CLI "' import-csv '" + csv + "' '" + out + "'", nullptr, &err), 1);
  EXPECT_EQ(err, "Could not import " + csv + ": " + csvcases::kUndecidedRefusal +
                     "; give --date-order dmy (day first) or --date-order mdy (month first); " + out +
                     " was not written.\n");
  EXPECT_FALSE(fs::exists(out));

  const struct {
    const char* locale;
    int proposed;  // 0: day first, 1: month first
    const char* firstBar;
  } locales[] = {{"de_DE", 0, "240201"}, {"en_GB", 0, "240201"}, {"en_US", 1, "240102"}};
  for (const auto& l : locales) {
    SCOPED_TRACE(l.locale);
    QLocale::setDefault(QLocale(QString::fromLatin1(l.locale)));
    fs::remove(base_ / "data/IN.DAT");
    const Shown shown = ImportInDesktop(csv, "", nullptr);
    EXPECT_TRUE(shown.asked);
    EXPECT_EQ(shown.orderShownFirst, l.proposed);
    ASSERT_FALSE(shown.rows.empty());
    EXPECT_EQ(shown.rows.front().substr(0, 6), l.firstBar);
    EXPECT_EQ(test::ReadFile(base_ / "data/IN.DAT").substr(0, 6), l.firstBar);
  }
}

}  // namespace

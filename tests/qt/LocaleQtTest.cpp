// The desktop's Import CSV gives the same market file under every locale. The build runs this
// program again under tr_TR.UTF-8 and de_DE.UTF-8 (tests/qt/CMakeLists.txt): in a Turkish locale
// the C library folds the case of i and I otherwise than English, which must not change how a
// header is read or how the default market name is made.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>
#include <string>

#include "core/MainMenu.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(LocaleQtTest, ImportOfABracketedCsvIsTheSameInEveryLocale) {
  test::TempDir base;
  const test::ScopedCwd cwd(base.path());
  fs::create_directory(base / "data");
  std::string csv = "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\n";
  for (int day = 1; day <= 28; ++day)
    csv += "OIL,D,201006" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ",000000,10.5,11.25,9.75,10,100\n";
  test::WriteFile(base / "light_oil.csv", csv);

  qtest::Program program;
  program.state.Base_Path = base.path();
  program.state.paths.dataDir = base / "data";
  qtest::WhenModal("Import CSV", [&](QWidget& window) {
    auto* dialog = qobject_cast<QFileDialog*>(&window);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(QString::fromStdString(base.path()));
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("light_oil.csv");
    static_cast<QDialog*>(dialog)->accept();
  });
  QString target;
  qtest::WhenModal("CSV Import Preview", [&](QWidget& preview) {
    target = preview.findChild<QLineEdit*>("target")->text();
    ASSERT_TRUE(qtest::ClickButton(preview, "Import"));
  });
  QString told;
  qtest::WhenModal("Information", [&](QWidget& box) { told = qtest::AcceptMessage(box); });
  program.Trigger(CM_IMPORTCSV);
  ASSERT_TRUE(qtest::ModalsHandled()) << told.toStdString();

  EXPECT_EQ(target, "LIGHT_OIL.DAT");
  ASSERT_TRUE(fs::exists(base / "data/LIGHT_OIL.DAT")) << told.toStdString();
  // orvant-cli runs in the test's environment, the same locale.
  std::string cli, err;
  ASSERT_EQ(
      test::RunCommand("'" ORVANT_CLI "' import-csv '" + (base / "light_oil.csv") + "' '" + (base / "cli.DAT") + "'",
                       nullptr, &err),
      0)
      << err;
  EXPECT_EQ(test::ReadFile(base / "data/LIGHT_OIL.DAT"), test::ReadFile(base / "cli.DAT"));
  EXPECT_EQ(test::ReadFile(base / "cli.DAT").rfind("100601    10.500000    11.250000    9.750000    10.000000\r\n", 0),
            0u);
}

}  // namespace

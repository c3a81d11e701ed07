// Reports > Verdict History...: the walk-forward test of the basic report from the main menu.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/NetFileFormat.h"
#include "base/CNumbers.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "platform/recording/RecordingSurface.h"
#include "reports/VerdictHistoryDialog.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

using Control = VerdictHistoryControl;

// Two sine waves keep the close between 37 and 63 and make it rise and fall, with the same bars on
// every run. The second and third prices lie 1 above and 1 below the close and so enclose the
// other two.
std::string MarketText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const double close = 50.0 + 10.0 * std::sin(i / 9.0) + 3.0 * std::sin(i / 2.3);
    text += FormatC("%d    %f    %f    %f    %f\r\n", 100000 + i, close - 0.2, close + 1, close - 1, close);
  }
  return text;
}

// Sets only the input and output ranges; the rest of NetworkValues keeps its defaults. The tests
// need a file that can be read as a network, not good forecasts.
void WriteNetwork(const std::string& path) {
  NetworkValues values;
  for (int i = 0; i < kNetInputs; ++i) values.inputMin[i] = -100, values.inputMax[i] = 100;
  values.outputMin = -1, values.outputMax = 1;
  test::WriteFile(path, FormatNetworkFile(values));
}

class VerdictHistoryTest : public test::ProgramTest {
 protected:
  VerdictHistoryTest() : ProgramTest(TMainWindow::StartUp::ReadPathsFile), cwd_(base_.path()), surfaces_(640, 240) {
    // Set before the first Window() call, so the factory is in place before anything can be drawn.
    platform_.surfaceFactory = surfaces_.Factory();
    Window();
    // No paths file was written, so start-up leaves a message. Clearing it lets the tests compare
    // the whole message list. The paths are set after start-up for the same reason: the window has
    // read its own by then.
    platform_.messages.clear();
    state_.paths.dataDir = data_.path();
    state_.paths.netsDir = nets_.path();
    test::WriteFile(data_ / "ALPHA.DAT", MarketText(300));
    test::WriteFile(data_ / "BETA.DAT", MarketText(200));
    // Gets no network on purpose, to show how such a market is treated.
    test::WriteFile(data_ / "NONET.DAT", MarketText(200));
    WriteNetwork(nets_ / "ALPHA.NET");
    WriteNetwork(nets_ / "BETA.NET");
  }
  test::TempDir base_, data_, nets_;
  test::ScopedCwd cwd_;
  RecordingSurfaces surfaces_;
};

// No market has been selected or analysed at this point.
TEST_F(VerdictHistoryTest, IsAlwaysOnTheReportsMenu) { EXPECT_TRUE(Window().GetMenu()->IsEnabled(CM_VERDICTHISTORY)); }

TEST_F(VerdictHistoryTest, TestsEveryMarketFileWithANetworkAndShowsATableAndAPicturePerVerdict) {
  std::vector<std::string> scopes, verdicts;
  platform_.ExpectDialog("VerdictHistory", [&](TDialog& dialog) {
    scopes = dialog.Item(Control::Scopes)->items;
    verdicts = dialog.Item(Control::Verdicts)->items;
    // Index 2 is BETA and index 3 is "General Trend: Sideways", as the lists checked below
    // confirm.
    dialog.UserSelected(Control::Scopes, 2);
    dialog.UserSelected(Control::Verdicts, 3);
    // Painting has to come after the selections, since the surfaces read below record what was
    // drawn.
    dialog.PaintWindows();
    dialog.UserClicked(IDOK);
  });
  Window().Command(CM_VERDICTHISTORY);
  EXPECT_TRUE(platform_.AllScriptsUsed());
  // NONET is passed over without a message, because nobody selected it; a selected market without
  // a network is reported.
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{});
  EXPECT_EQ(scopes, (std::vector<std::string>{"All markets", "ALPHA", "BETA"}));
  ASSERT_EQ(verdicts.size(), 13u);
  EXPECT_EQ(verdicts[0], "All days");
  EXPECT_EQ(verdicts[3], "General Trend: Sideways");

  // The table of BETA: 141 days tested, 136 with the close 5 days later.
  const SurfaceRecord* table = surfaces_.Last(static_cast<int>(Control::Table));
  // BETA has 200 bars, so 59 of them are not tested. Of the 141 that are, the last 5 have no close
  // 5 days later: 141 - 5 = 136.
  ASSERT_NE(table, nullptr);
  // One heading and a row for each of the 13 verdicts make 14 texts.
  ASSERT_GE(table->texts.size(), 14u);
  EXPECT_EQ(table->texts[0].text.substr(0, 7), "Verdict");
  // The columns are as wide as their widest cell, "Short-term Outlook: Sideways" and "Days".
  EXPECT_EQ(table->texts[1].text.substr(0, 34), "All days                       136");
  const SurfaceRecord* picture = surfaces_.Last(static_cast<int>(Control::Picture));
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->LinesOf({0, 0, 160}).empty());
  EXPECT_FALSE(picture->LinesOf({150, 150, 150}).empty());
  // The same count as in the first row of the table, so table and picture show the same scope.
  EXPECT_EQ(picture->texts.back().text, "all days (136)");
}

TEST_F(VerdictHistoryTest, OffersTheWalkForwardAndShowsItsFamily) {
  // 640 bars leave room for the year of samples that the first network needs; the 200 of BETA do
  // not.
  test::WriteFile(data_ / "LONG.DAT", MarketText(640));
  WriteNetwork(nets_ / "LONG.NET");
  SetMarketList(state_, {"LONG.DAT", "BETA.DAT"});
  std::string before, after;
  std::vector<std::string> scopes;
  platform_.ExpectDialog("VerdictHistory", [&](TDialog& dialog) {
    // Copied inside the script, because the dialog and its items are only at hand while it runs.
    before = dialog.Item(Control::Method)->text;
    dialog.UserClicked(Control::WalkForward);
    after = dialog.Item(Control::Method)->text;
    // Read after the click: switching to the walk-forward rebuilds the list, and BETA drops out of
    // it.
    scopes = dialog.Item(Control::Scopes)->items;
    dialog.PaintWindows();
    dialog.UserClicked(IDOK);
  });
  Window().Command(CM_VERDICTHISTORY);
  EXPECT_TRUE(platform_.AllScriptsUsed());
  // The family's size and block length are shown; BETA is too short for a year of samples.
  EXPECT_EQ(before.rfind("Family: ", 0), 0u) << before;
  EXPECT_NE(before.find("Block: "), std::string::npos);
  EXPECT_EQ(after.rfind("Walk-forward: ", 0), 0u) << after;
  EXPECT_EQ(scopes, (std::vector<std::string>{"All markets", "LONG"}));
  EXPECT_EQ(platform_.MessageTexts(),
            std::vector<std::string>{
                "BETA.DAT: Too few days for a walk-forward: its first network needs a year of samples."});
  const SurfaceRecord* table = surfaces_.Last(static_cast<int>(Control::Table));
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table->texts[0].text.find("Block"), std::string::npos);
}

TEST_F(VerdictHistoryTest, TakesTheSelectedMarketsAndRefusesThoseItCannotTest) {
  // An explicit selection limits the test to these two, so ALPHA is not offered although it has a
  // network.
  SetMarketList(state_, {"NONET.DAT", "BETA.DAT"});
  std::vector<std::string> scopes;
  platform_.ExpectDialog("VerdictHistory", [&](TDialog& dialog) { scopes = dialog.Item(Control::Scopes)->items; });
  Window().Command(CM_VERDICTHISTORY);
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"NONET.DAT: Could not find neural net files."});
  EXPECT_EQ(scopes, (std::vector<std::string>{"All markets", "BETA"}));
}

TEST_F(VerdictHistoryTest, SaysSoWhenNoMarketHasANetwork) {
  // An existing directory that holds no network files, so every market drops out and the command
  // ends with a message and without opening a dialog.
  state_.paths.netsDir = base_.path();
  Window().Command(CM_VERDICTHISTORY);
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"No market file with a neural net was found."});
  EXPECT_TRUE(platform_.unexpectedDialogs.empty());
}

}  // namespace

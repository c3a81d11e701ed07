#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Paths.h"
#include "core/TMainWindow.h"
#include "marketdata/DailyMarketPickerDialog.h"
#include "tests/support/TestSupport.h"

namespace {

// Data > Add Daily Data... on a main window whose data directory holds two market files.
class DailySelectMarket : public ::testing::Test {
 protected:
  DailySelectMarket() {
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(data + "/SUBDIR");
    test::WriteFile(data + "/gold.dat", "930601 1 2 3 4\r\n930614 1 2 3 4\r\n");
    test::WriteFile(data + "/SILVER.DAT", "930601 5 6 4 5\r\n");
    test::WriteFile(data + "/.hidden", "");
    state.PathBoxData.inputLineData = data;
  }

  void AddDailyData() { window.Command(108); }
  std::string Gold() const { return test::ReadFile(data + "/gold.dat"); }

  test::TempDir base;
  const std::string data = base / "data";
  test::ScopedCwd cwd{base.path()};  // the base directory is current when the window is made
  ProgramState state;
  RecordingPlatform platform;
  TMainWindow window{state, platform, "ORVANT 1.5", TMainWindow::StartUp::Headless};
};

// Keys of the keypad for day 15 and the prices 12.5, 13, 12, 12.75.
void EnterBar(TDialog& d) {
  for (int key : {201, 205, 135, 201, 202, 211, 205, 136, 201, 203, 137, 201, 202, 138, 201, 202, 211, 207, 205})
    d.UserClicked(key);
  d.UserClicked(IDOK);
}

TEST_F(DailySelectMarket, ListsTheFilesSelectAddsThroughTheKeypadAndReturnsToItsFirstState) {
  state.MarketName = "OLD.DAT";
  platform.ExpectDialog("DIA_9", [this](TDialog& d) {
    EXPECT_EQ(state.MarketName, "       ");  // blanked, its length kept
    EXPECT_EQ(d.Item(112)->items, (std::vector<std::string>{"gold.dat", "SILVER.DAT"}));
    EXPECT_FALSE(d.Item(113)->enabled);
    d.UserClicked(110);  // nothing selected: nothing happens
    EXPECT_FALSE(d.Item(113)->enabled);
    ASSERT_TRUE(d.UserSelectedText(112, "gold.dat"));
    d.UserClicked(110);
    EXPECT_EQ(d.Item(111)->text, "gold.dat");
    EXPECT_TRUE(d.Item(113)->enabled);
    EXPECT_EQ(state.MarketName, "gold.dat");
    d.UserClicked(113);
    EXPECT_EQ(d.Item(111)->text, "");
    EXPECT_FALSE(d.Item(113)->enabled);
    EXPECT_EQ(d.Item(112)->selection, -1);
    EXPECT_EQ(d.Item(112)->items.size(), 2u);
    EXPECT_EQ(state.MarketName, "gold.dat");
    d.UserClicked(IDCANCEL);
  });
  platform.ExpectDialog("DIA_10", [](TDialog& d) {
    EXPECT_EQ(d.Item(115)->text, "gold.dat");
    EnterBar(d);
  });
  AddDailyData();
  EXPECT_TRUE(platform.AllScriptsUsed());
  EXPECT_TRUE(platform.unexpectedDialogs.empty());
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(Gold(),
            "930601    1.000000    2.000000    3.000000    4.000000\r\n"
            "930614    1.000000    2.000000    3.000000    4.000000\r\n"
            "930615    12.500000    13.000000    12.000000    12.750000\r\n");
  EXPECT_EQ(state.MarketName, "        ");  // Cancel blanks it
  EXPECT_EQ(test::Cwd(), base.path());
  EXPECT_EQ(platform.waitDepth, 0);
  EXPECT_EQ(platform.waitShown, 1);
  EXPECT_EQ(state.NewData, nullptr);
}

TEST_F(DailySelectMarket, CancellingTheKeypadChangesNothingAndAddStaysEnabled) {
  platform.ExpectDialog("DIA_9", [](TDialog& d) {
    d.UserSelected(112, 0);
    d.UserClicked(110);
    d.UserClicked(113);
    EXPECT_TRUE(d.Item(113)->enabled);
    EXPECT_EQ(d.Item(111)->text, "gold.dat");
    d.UserClicked(113);  // a second keypad for the same selection
  });
  platform.ExpectDialog("DIA_10", [](TDialog& d) { d.UserClicked(IDCANCEL); });
  platform.ExpectDialog("DIA_10", [](TDialog& d) {
    for (int key : {201, 206}) d.UserClicked(key);  // day 16, prices 0
    d.UserClicked(IDOK);
  });
  AddDailyData();
  EXPECT_TRUE(platform.AllScriptsUsed());
  EXPECT_EQ(Gold(),
            "930601    1.000000    2.000000    3.000000    4.000000\r\n"
            "930614    1.000000    2.000000    3.000000    4.000000\r\n"
            "930616    0.000000    0.000000    0.000000    0.000000\r\n");
}

TEST_F(DailySelectMarket, RefusalsAreOwnedByTheDialogAndItReturnsToItsFirstState) {
  platform.today = {2005, 6, 15};  // the year shows 5: the date is before every 1993 bar
  const std::string before = Gold();
  const TDialog* shown = nullptr;
  platform.ExpectDialog("DIA_9", [&shown](TDialog& d) {
    shown = &d;
    d.UserSelected(112, 0);
    d.UserClicked(110);
    d.UserClicked(113);
    EXPECT_FALSE(d.Item(113)->enabled);
    EXPECT_EQ(d.Item(111)->text, "");
  });
  platform.ExpectDialog("DIA_10", EnterBar);
  AddDailyData();
  ASSERT_EQ(platform.MessageTexts(), std::vector<std::string>{"New data not within 60 day window."});
  EXPECT_EQ(platform.messages[0].owner, shown);
  EXPECT_EQ(platform.messages[0].file, "gold.dat");
  EXPECT_EQ(Gold(), before);
  EXPECT_EQ(test::Cwd(), base.path());
}

TEST_F(DailySelectMarket, AFileRemovedAfterSelectIsAnImproperName) {
  platform.ExpectDialog("DIA_9", [this](TDialog& d) {
    d.UserSelected(112, 1);
    d.Dispatch(112, LBN_DBLCLK);  // a double click takes the file, as Select does
    EXPECT_EQ(d.Item(111)->text, "SILVER.DAT");
    std::filesystem::remove(data + "/SILVER.DAT");
    d.UserClicked(113);
    EXPECT_EQ(d.Item(112)->items, std::vector<std::string>{"gold.dat"});
  });
  platform.ExpectDialog("DIA_10", EnterBar);
  AddDailyData();
  EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Improper file name."});
  EXPECT_EQ(platform.messages[0].file, "SILVER.DAT");
  EXPECT_FALSE(std::filesystem::exists(data + "/SILVER.DAT"));
  EXPECT_EQ(test::Cwd(), base.path());
}

TEST_F(DailySelectMarket, TheTemplateIsTheSelectMarketLayout) {
  const DialogTemplate& t = DailyMarketPickerTemplate();
  EXPECT_EQ(t.caption, "Select Market");
  EXPECT_EQ(t.cx, 143);
  EXPECT_EQ(t.cy, 96);
  ASSERT_EQ(t.controls.size(), 8u);
  EXPECT_EQ(t.controls[2].id, 112);
  EXPECT_EQ(t.controls[2].kind, ControlKind::ListBox);
  EXPECT_EQ(t.controls[3].id, 112);
  EXPECT_EQ(t.controls[3].kind, ControlKind::ShadedFrame);
  EXPECT_EQ(t.controls[7].text, "Add...");
  EXPECT_TRUE(t.controls[7].style & kDisabled);
}

}  // namespace

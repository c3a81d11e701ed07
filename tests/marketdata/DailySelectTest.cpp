/*
 * Plays the Add Daily Data command through from menu to disk. Scripts queued with ExpectDialog
 * stand in for the user: DIA_9 picks a market file, its Add button brings up the keypad DIA_10,
 * and the accepted bar goes to the end of the chosen file. The scripts must be queued before
 * AddDailyData runs the command, and the checks after it see what both dialogs left in the file,
 * the messages and the shared state. The template test alone reads the layout without running a
 * dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Paths.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "marketdata/DailyBarDialog.h"
#include "marketdata/DailyMarketPickerDialog.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

using Picker = DailyMarketPickerControl;
using Key = DailyBarControl;

// Data > Add Daily Data... on a main window whose data directory holds two market files.
class DailySelectMarket : public test::ProgramTest {
 protected:
  DailySelectMarket() {
    std::filesystem::create_directory(data);
    // The subdirectory and the dot file below exist to be left out of the list; the first test
    // expects just the two market files.
    std::filesystem::create_directory(data + "/SUBDIR");
    test::WriteFile(data + "/gold.dat", "930601 1 2 3 4\r\n930614 1 2 3 4\r\n");
    test::WriteFile(data + "/SILVER.DAT", "930601 5 6 4 5\r\n");
    test::WriteFile(data + "/.hidden", "");
    // Set before the window is made, so the window never exists without its data directory.
    state_.paths.dataDir = data;
    Window();
  }

  void AddDailyData() { Window().Command(CM_ADDDAILYDATA); }
  std::string Gold() const { return test::ReadFile(data + "/gold.dat"); }

  // Declaration order matters: data and cwd are both built from base, so base has to come first.
  test::TempDir base;
  const std::string data = base / "data";
  test::ScopedCwd cwd{base.path()};  // the base directory is current when the window is made
};

// Types `keys`, digits and ".", on the keypad.
void Type(TDialog& d, std::string_view keys) {
  // A digit becomes its value, so '7' gives DigitKey(7). Characters other than digits and the
  // point would give a number outside 0 to 9.
  for (char key : keys) d.UserClicked(key == '.' ? Key::Point : DigitKey(key - '0'));
}

// Keys of the keypad for day 15 and the prices 12.5, 13, 12, 12.75.
void EnterBar(TDialog& d) {
  Type(d, "15");
  // The first entry spells out std::pair so that the braced entries after it can take its type.
  // Each radio is clicked before its price, because it chooses which price the keys go to.
  for (auto [radio, price] :
       {std::pair{Key::OpenRadio, "12.5"}, {Key::HighRadio, "13"}, {Key::LowRadio, "12"}, {Key::CloseRadio, "12.75"}}) {
    d.UserClicked(radio);
    Type(d, price);
  }
  d.UserClicked(IDOK);
}

TEST_F(DailySelectMarket, ListsTheFilesSelectAddsThroughTheKeypadAndReturnsToItsFirstState) {
  // Seven characters, hence the seven blanks expected when the dialog opens; after gold.dat the
  // same rule gives eight.
  state_.MarketName = "OLD.DAT";
  platform_.ExpectDialog("DIA_9", [this](TDialog& d) {
    EXPECT_EQ(state_.MarketName, "       ");  // blanked, its length kept
    // The order ignores case: by byte value 'S' (83) would put SILVER.DAT before 'g' (103).
    EXPECT_EQ(d.Item(Picker::Files)->items, (std::vector<std::string>{"gold.dat", "SILVER.DAT"}));
    EXPECT_FALSE(d.Item(Picker::Add)->enabled);
    d.UserClicked(Picker::Select);  // nothing selected: nothing happens
    EXPECT_FALSE(d.Item(Picker::Add)->enabled);
    ASSERT_TRUE(d.UserSelectedText(Picker::Files, "gold.dat"));
    d.UserClicked(Picker::Select);
    EXPECT_EQ(d.Item(Picker::Chosen)->text, "gold.dat");
    EXPECT_TRUE(d.Item(Picker::Add)->enabled);
    EXPECT_EQ(state_.MarketName, "gold.dat");
    // The keypad script runs inside this click, so the lines below already see the finished add.
    d.UserClicked(Picker::Add);
    EXPECT_EQ(d.Item(Picker::Chosen)->text, "");
    EXPECT_FALSE(d.Item(Picker::Add)->enabled);
    EXPECT_EQ(d.Item(Picker::Files)->selection, -1);
    EXPECT_EQ(d.Item(Picker::Files)->items.size(), 2u);
    // Returning to the first state clears the controls but not the name, which stays until Cancel.
    EXPECT_EQ(state_.MarketName, "gold.dat");
    d.UserClicked(IDCANCEL);
  });
  platform_.ExpectDialog("DIA_10", [](TDialog& d) {
    EXPECT_EQ(d.Item(Key::Market)->text, "gold.dat");
    EnterBar(d);
  });
  AddDailyData();
  EXPECT_TRUE(platform_.AllScriptsUsed());
  EXPECT_TRUE(platform_.unexpectedDialogs.empty());
  EXPECT_TRUE(platform_.messages.empty());
  // The old rows stay byte for byte. The new one is the date 930615, then each price with six
  // decimals after four spaces.
  EXPECT_EQ(Gold(),
            "930601 1 2 3 4\r\n930614 1 2 3 4\r\n930615    12.500000    13.000000    12.000000    12.750000\r\n");
  EXPECT_EQ(state_.MarketName, "        ");  // Cancel blanks it
  EXPECT_EQ(test::Cwd(), base.path());
  EXPECT_EQ(platform_.waitDepth, 0);
  EXPECT_EQ(platform_.waitShown, 1);
  EXPECT_EQ(state_.NewData, nullptr);
}

TEST_F(DailySelectMarket, CancellingTheKeypadChangesNothingAndAddStaysEnabled) {
  platform_.ExpectDialog("DIA_9", [](TDialog& d) {
    d.UserSelected(Picker::Files, 0);
    d.UserClicked(Picker::Select);
    d.UserClicked(Picker::Add);
    // A cancelled keypad keeps the choice, so the next Add needs no new Select.
    EXPECT_TRUE(d.Item(Picker::Add)->enabled);
    EXPECT_EQ(d.Item(Picker::Chosen)->text, "gold.dat");
    d.UserClicked(Picker::Add);  // a second keypad for the same selection
  });
  // Scripts are used in the order queued: the first Add meets this cancelling keypad, the second
  // the one below.
  platform_.ExpectDialog("DIA_10", [](TDialog& d) { d.UserClicked(IDCANCEL); });
  platform_.ExpectDialog("DIA_10", [this](TDialog& d) {
    Type(d, "16");  // day 16, no prices: refused, and the keypad stays open with what was typed
    d.UserClicked(IDOK);
    EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"The new bar was not added: the open is missing."});
    EXPECT_EQ(platform_.messages.back().owner, &d);
    EXPECT_EQ(d.Item(Key::Day)->text, "16");
    for (auto [radio, price] :
         {std::pair{Key::OpenRadio, "1"}, {Key::HighRadio, "2"}, {Key::LowRadio, "3"}, {Key::CloseRadio, "1"}}) {
      d.UserClicked(radio);
      Type(d, price);
    }
    d.UserClicked(IDOK);  // the high below the low
    EXPECT_EQ(platform_.MessageTexts().back(),
              "The new bar was not added: the high 2.000000 is below the low 3.000000.");
    // Only the low is cleared and retyped. The day, open, high and close survive both refusals, as
    // the row 930616 with 1, 2, 0.5, 1 shows.
    d.UserClicked(Key::LowRadio);
    d.UserClicked(Key::Clear);
    Type(d, "0.5");
    d.UserClicked(IDOK);
  });
  AddDailyData();
  EXPECT_TRUE(platform_.AllScriptsUsed());
  // Both messages are the refusals; the accepted bar adds none.
  EXPECT_EQ(platform_.messages.size(), 2u);
  EXPECT_EQ(Gold(), "930601 1 2 3 4\r\n930614 1 2 3 4\r\n930616    1.000000    2.000000    0.500000    1.000000\r\n");
}

TEST_F(DailySelectMarket, RefusalsAreOwnedByTheDialogAndItReturnsToItsFirstState) {
  platform_.today = {2005, 6, 15};  // the year shows 5: the date is before every 1993 bar
  const std::string before = Gold();
  // Keeps the dialog's address for the owner check after the command; it is compared, never
  // dereferenced.
  const TDialog* shown = nullptr;
  platform_.ExpectDialog("DIA_9", [&shown](TDialog& d) {
    shown = &d;
    d.UserSelected(Picker::Files, 0);
    d.UserClicked(Picker::Select);
    d.UserClicked(Picker::Add);
    // Unlike a cancelled keypad, a bar refused after OK does send the dialog back to its first
    // state.
    EXPECT_FALSE(d.Item(Picker::Add)->enabled);
    EXPECT_EQ(d.Item(Picker::Chosen)->text, "");
  });
  platform_.ExpectDialog("DIA_10", EnterBar);
  AddDailyData();
  ASSERT_EQ(platform_.MessageTexts(), std::vector<std::string>{"New data not within 60 day window."});
  EXPECT_EQ(platform_.messages[0].owner, shown);
  EXPECT_EQ(platform_.messages[0].file, "gold.dat");
  EXPECT_EQ(Gold(), before);
  EXPECT_EQ(test::Cwd(), base.path());
}

TEST_F(DailySelectMarket, AFileRemovedAfterSelectIsAnImproperName) {
  platform_.ExpectDialog("DIA_9", [this](TDialog& d) {
    // Index 1 is SILVER.DAT, the second name in the list.
    d.UserSelected(Picker::Files, 1);
    d.Dispatch(Picker::Files, LBN_DBLCLK);  // a double click takes the file, as Select does
    EXPECT_EQ(d.Item(Picker::Chosen)->text, "SILVER.DAT");
    std::filesystem::remove(data + "/SILVER.DAT");
    d.UserClicked(Picker::Add);
    // The list is read again after Add, so the removed file is gone from it.
    EXPECT_EQ(d.Item(Picker::Files)->items, std::vector<std::string>{"gold.dat"});
  });
  // The keypad still opens for the missing file; the refusal comes only after its OK.
  platform_.ExpectDialog("DIA_10", EnterBar);
  AddDailyData();
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"Improper file name."});
  EXPECT_EQ(platform_.messages[0].file, "SILVER.DAT");
  // The failed add must not create the file anew.
  EXPECT_FALSE(std::filesystem::exists(data + "/SILVER.DAT"));
  EXPECT_EQ(test::Cwd(), base.path());
}

TEST_F(DailySelectMarket, TheTemplateIsTheSelectMarketLayout) {
  const DialogTemplate& t = DailyMarketPickerTemplate();
  EXPECT_EQ(t.caption, "Select Market");
  EXPECT_EQ(t.cx, 143);
  EXPECT_EQ(t.cy, 96);
  // Fatal on failure, because the checks below index up to control 7.
  ASSERT_EQ(t.controls.size(), 8u);
  EXPECT_EQ(t.controls[2].id, static_cast<int>(Picker::Files));
  EXPECT_EQ(t.controls[2].kind, ControlKind::ListBox);
  // The frame shares its id with the list box before it, so only position and kind tell the two
  // apart.
  EXPECT_EQ(t.controls[3].id, static_cast<int>(Picker::Files));
  EXPECT_EQ(t.controls[3].kind, ControlKind::ShadedFrame);
  EXPECT_EQ(t.controls[7].text, "Add...");
  EXPECT_TRUE(t.controls[7].style & kDisabled);
}

}  // namespace

// The three "Select Market" pickers (Add Daily Data, Basic Report, Graphs) share one picker:
// the same choosing, the same Cancel, each with its own list and next dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "marketdata/DailyMarketPickerDialog.h"
#include "reports/BasicReportPickerDialog.h"
#include "reports/GraphMarketPickerDialog.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

// One row of the table behind each test: the same script runs against one picker after another and
// takes from the row the control ids and the one behaviour that differs between them.
struct Picker {
  const char* name;  // the template
  // Builds a new dialog on the given owner window, so no choice made in one run is carried by the
  // dialog into the next.
  std::function<std::unique_ptr<TDialog>(TWindow*)> make;
  // `next` is the button that leads on from the picker: it stays disabled until a market has been
  // chosen.
  ControlId list, chosen, select, next;
  bool doubleClickSelects;
};

// The order counts: the last test takes the two report pickers by their indexes 1 and 2.
const Picker kPickers[] = {
    {"DIA_9", [](TWindow* w) { return std::make_unique<DailyMarketPickerDialog>(w); }, DailyMarketPickerControl::Files,
     DailyMarketPickerControl::Chosen, DailyMarketPickerControl::Select, DailyMarketPickerControl::Add, true},
    {"DIA_12", [](TWindow* w) { return std::make_unique<BasicReportPickerDialog>(w); },
     BasicReportPickerControl::Markets, BasicReportPickerControl::Chosen, BasicReportPickerControl::Select,
     BasicReportPickerControl::View, true},
    {"DIA_8", [](TWindow* w) { return std::make_unique<GraphMarketPickerDialog>(w); },
     GraphMarketPickerControl::Markets, GraphMarketPickerControl::Chosen, GraphMarketPickerControl::Select,
     GraphMarketPickerControl::Attributes, false},
};

// GOLD.DAT and SILVER.DAT, both in the data directory and in the market list.
class MarketPickersTest : public test::ProgramTest {
 protected:
  MarketPickersTest() {
    // The files on disk and the market list carry the same two names, so one script can select by
    // name whichever of the two a picker fills its list from.
    for (const char* file : {"GOLD.DAT", "SILVER.DAT"}) test::WriteFile(data_ / file, "930104 1 2 3 4\r\n");
    state_.paths.dataDir = data_.path();
    SetMarketList(state_, {"GOLD.DAT", "SILVER.DAT"});
  }
  void Run(const Picker& picker, RecordingPlatform::Script script) {
    const std::unique_ptr<TDialog> dialog = picker.make(&Window());
    // The script has to be registered before ExecDialog, which plays it while the dialog is open.
    // The check afterwards fails if the script was left unplayed.
    platform_.ExpectDialog(picker.name, std::move(script));
    platform_.ExecDialog(*dialog);
    EXPECT_TRUE(platform_.AllScriptsUsed()) << picker.name;
  }
  test::TempDir data_;
};

TEST_F(MarketPickersTest, SelectTakesTheHighlightedFileAndCancelBlanksIt) {
  for (const Picker& picker : kPickers) {
    SCOPED_TRACE(picker.name);
    state_.MarketName = "OLD.DAT";
    Run(picker, [&](TDialog& d) {
      EXPECT_EQ(state_.MarketName, "       ");  // blanked as the picker opens, its length kept
      EXPECT_FALSE(d.Item(picker.next)->enabled);
      d.UserClicked(picker.select);  // nothing highlighted: nothing chosen
      EXPECT_FALSE(d.Item(picker.next)->enabled);
      ASSERT_TRUE(d.UserSelectedText(picker.list, "SILVER.DAT"));
      d.UserClicked(picker.select);
      EXPECT_EQ(state_.MarketName, "SILVER.DAT");
      EXPECT_EQ(d.Item(picker.chosen)->text, "SILVER.DAT");
      EXPECT_TRUE(d.Item(picker.next)->enabled);
      d.UserClicked(IDCANCEL);
    });
    // The blanks follow the name held last: ten for SILVER.DAT here, where OLD.DAT gave seven on
    // opening.
    EXPECT_EQ(state_.MarketName, "          ");
  }
}

TEST_F(MarketPickersTest, ADoubleClickSelectsInTheDailyAndReportPickersOnly) {
  for (const Picker& picker : kPickers) {
    SCOPED_TRACE(picker.name);
    Run(picker, [&](TDialog& d) {
      ASSERT_TRUE(d.UserSelectedText(picker.list, "GOLD.DAT"));
      d.Dispatch(picker.list, LBN_DBLCLK);
      // Where a double click does not select, the highlight alone must leave the chosen field
      // empty.
      EXPECT_EQ(d.Item(picker.chosen)->text, picker.doubleClickSelects ? "GOLD.DAT" : "");
      d.UserClicked(IDCANCEL);
    });
  }
}

TEST_F(MarketPickersTest, TheReportPickersRefuseWithoutAMarketList) {
  CleanUpMarketList(state_);
  for (const Picker& picker : {kPickers[1], kPickers[2]}) {
    SCOPED_TRACE(picker.name);
    // The platform is shared by both rounds; without this the second round would also find the
    // first one's message.
    platform_.messages.clear();
    Run(picker, [&](TDialog& d) {
      EXPECT_EQ(d.Item(picker.list)->items.size(), 0u);
      d.UserClicked(IDCANCEL);
    });
    // Comparing the whole vector also fails when the message is told twice.
    EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"No markets selected."});
  }
}

}  // namespace

/*
 * Checks the entry of a daily bar on two levels: first the keypad alone, driven by keys written as
 * text, then the dialog around it, driven by clicks on a recording platform. Digits go to one
 * target field at a time, which the radio buttons choose, and OK composes the date and the prices
 * from what the fields show. In the dialog tests the finished bar is found in state.NewData, which
 * stays null when the dialog is cancelled.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/DailyBarDialog.h"
#include "marketdata/DailyKeypad.h"
#include "platform/Platform.h"
#include "tests/support/TestSupport.h"

namespace {

// Passed in rather than read from the clock, so the expected dates hold on whatever day the tests
// run.
constexpr SystemDate kJune15th1993{1993, 6, 15};

// The names Press accepts in brackets; an unknown one makes at() throw and the test fail.
const std::map<std::string, int, std::less<>> kRadioNames = {
    {"Year", kYearRadio}, {"Month", kMonthRadio}, {"Day", kDayRadio}, {"Date", kDateRadio},
    {"Open", kOpenRadio}, {"High", kHighRadio},   {"Low", kLowRadio}, {"Close", kCloseRadio},
};

// Keys written as text: digits, ".", "C" for Clear and radio buttons by name in brackets
// ("15[Open]12.5").
void Press(DailyKeypad& pad, const std::string& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char key = keys[i];
    if (key >= '0' && key <= '9') {
      pad.Digit(key - '0');
    } else if (key == '.') {
      pad.Point();
    } else if (key == 'C') {
      pad.Clear();
    } else if (key == '[') {
      const std::size_t close = keys.find(']', i);
      // In "[Open]12.5" the bracket closes at 5, so substr(1, 4) gives "Open". Setting i to 5 lets
      // the loop go on with the "1".
      pad.Click(kRadioNames.at(keys.substr(i + 1, close - i - 1)));
      i = close;
    }
  }
}

// A keypad opened on GOLD.DAT on 15 June 1993.
struct OpenKeypad {
  explicit OpenKeypad(SystemDate today = kJune15th1993) { named = pad.Open("GOLD.DAT", today); }
  DailyKeypad pad;
  bool named = false;
};

TEST(Keypad, OpensOnTheSystemDateWithTheDayAsTarget) {
  OpenKeypad k;
  const DailyKeypad& pad = k.pad;
  EXPECT_TRUE(k.named);
  EXPECT_EQ(pad.MarketText(), "GOLD.DAT");
  EXPECT_EQ(pad.Field(kYearField), "93");
  EXPECT_EQ(pad.Field(kMonthField), "6");
  EXPECT_EQ(pad.Field(kDayField), "");
  for (int field = kOpenField; field <= kCloseField; ++field) EXPECT_EQ(pad.Field(field), "");
  EXPECT_EQ(k.pad.Target(), kDayField);
  // Two marks at once are right here: Date tells that a date part is being entered, and Day tells
  // which one.
  EXPECT_TRUE(pad.Marked(kDateRadio));
  EXPECT_TRUE(pad.Marked(kDayRadio));
  EXPECT_FALSE(pad.Marked(kYearRadio) || pad.Marked(kMonthRadio) || pad.Marked(kOpenRadio));
  for (int id : {kYearRadio, kMonthRadio, kDayRadio}) EXPECT_TRUE(pad.Enabled(id));
}

TEST(Keypad, FifteenthOfJuneWithAnOpenOfTwelveAndAHalf) {
  OpenKeypad k;
  Press(k.pad, "15");
  EXPECT_EQ(k.pad.Field(kDayField), "15");
  Press(k.pad, "[Open]12.5");
  EXPECT_EQ(k.pad.Field(kOpenField), "12.5");
  const DataList bar = k.pad.Bar();
  // Year 93, month 6 and day 15 give 93 * 10000 + 6 * 100 + 15 = 930615.
  EXPECT_EQ(bar.date, 930615u);
  EXPECT_EQ(bar.open, 12.5f);
  EXPECT_EQ(bar.high, 0.0f);  // no field is validated: an empty price is 0
  EXPECT_EQ(bar.next, nullptr);
}

TEST(Keypad, DatePartKeysAndWhatOkReadsOfThem) {
  struct Case {
    const char* keys;
    int field;
    const char* shown;
    std::uint32_t date;  // at OK
  };
  // A date part is kept as a 16-bit number to which each digit is appended, and OK reads the first
  // two characters of its text. Thus "3277" as day shows in full but counts as 32, and the date
  // becomes 930632, for no range is checked. 32768 wraps to 32768 - 65536 = -32768. An empty day
  // counts as 0, which gives 930600.
  const std::vector<Case> cases = {
      {"[Date]4", kYearField, "934", 930600},
      {"[Date]45", kYearField, "9345", 930600},          // OK reads only "93"
      {"[Date]C94", kYearField, "94", 940600},           // Clear first gives a fresh year
      {"[Month]C12[Day]123", kDayField, "123", 931212},  // month 12, day "12" of "123"
      {"05", kDayField, "5", 930605},                    // leading zeros never show
      {"[Date]C3276", kYearField, "3276", 320600},
      {"[Date]C32768", kYearField, "-32768", 600},  // 16-bit wrap; "-3" reads as year 0
      {"[Date]C32767[Day]9", kYearField, "32767", 320609},
      {"3277", kDayField, "3277", 930632},
      {"32770", kDayField, "-32766", 930600},  // 32770 wraps to -32766
      {".", kDayField, "", 930600},            // "." does nothing on a date part
      {"12C", kDayField, "", 930600},          // Clear empties the date part
  };
  for (const Case& c : cases) {
    // A new keypad for each case, so that no field or target carries over.
    OpenKeypad k;
    Press(k.pad, c.keys);
    EXPECT_EQ(k.pad.Field(c.field), c.shown) << c.keys;
    EXPECT_EQ(k.pad.Bar().date, c.date) << c.keys;
  }
}

TEST(Keypad, TheYear2005ShowsFiveAndComposesASmallDate) {
  OpenKeypad k(SystemDate{2005, 6, 15});
  EXPECT_EQ(k.pad.Field(kYearField), "5");
  Press(k.pad, "15");
  // The year counts as the number 5, not as 2005 or "05": 5 * 10000 + 600 + 15 = 50615.
  EXPECT_EQ(k.pad.Bar().date, 50615u);
}

TEST(Keypad, PriceKeysKeepTenCharactersAtMost) {
  struct Case {
    const char* keys;
    const char* shown;
    float value;  // at OK
  };
  // Prices are kept as text, unlike date parts, so "007" keeps its zeros and "." can be entered.
  // At OK the number ends at a second point: "1.2.3" gives 1.2. Once ten characters stand there, a
  // further key replaces the last, so "1234567890" and then "5" become "1234567895".
  const std::vector<Case> cases = {
      {"[High]12.5", "12.5", 12.5f},
      {"[High]1234567890", "1234567890", 1234567890.0f},
      {"[High]12345678905", "1234567895", 1234567895.0f},  // the tenth character replaced
      {"[High]123456789055", "1234567895", 1234567895.0f},
      {"[High]1.2.3", "1.2.3", 1.2f},  // several points may be entered
      {"[High].", ".", 0.0f},
      {"[High]45.7C", "", 0.0f},
      {"[High]007", "007", 7.0f},
  };
  for (const Case& c : cases) {
    OpenKeypad k;
    Press(k.pad, c.keys);
    EXPECT_EQ(k.pad.Field(kHighField), c.shown) << c.keys;
    EXPECT_EQ(k.pad.Bar().high, c.value) << c.keys;
  }
  // Below ten characters the key is simply appended.
  EXPECT_EQ(DailyKeypad::ShiftLeft("12", "3"), "123");
}

TEST(Keypad, EachPriceButtonTargetsItsOwnField) {
  OpenKeypad k;
  // Four different prices, so that any two fields swapped would show. Changing the target leaves
  // the fields already entered as they are.
  Press(k.pad, "15[Open]1[High]2[Low]3[Close]4");
  const DataList bar = k.pad.Bar();
  EXPECT_EQ(bar.date, 930615u);
  EXPECT_EQ(bar.open, 1.0f);
  EXPECT_EQ(bar.high, 2.0f);
  EXPECT_EQ(bar.low, 3.0f);
  EXPECT_EQ(bar.close, 4.0f);
  EXPECT_EQ(k.pad.Target(), kCloseField);
}

TEST(Keypad, OpenAfterYearDisablesTheDatePartsAndDateBringsBackTheYear) {
  OpenKeypad k;
  DailyKeypad& pad = k.pad;
  Press(pad, "[Year]");
  EXPECT_TRUE(pad.Marked(kYearRadio));
  EXPECT_FALSE(pad.Marked(kDayRadio));
  EXPECT_EQ(k.pad.Target(), kYearField);

  Press(pad, "[Open]");
  // Choosing a price clears the date part's mark as well as Date's; otherwise two marks would
  // claim the target.
  EXPECT_FALSE(pad.Marked(kYearRadio) || pad.Marked(kMonthRadio) || pad.Marked(kDayRadio));
  EXPECT_TRUE(pad.Marked(kOpenRadio));
  EXPECT_FALSE(pad.Marked(kDateRadio));
  for (int id : {kYearRadio, kMonthRadio, kDayRadio}) EXPECT_FALSE(pad.Enabled(id));
  EXPECT_EQ(k.pad.Target(), kOpenField);
  // The 7 that follows therefore lands in the open price, which shows that the target did not
  // move.
  Press(pad, "[Day]7");  // a disabled button ignores the click
  EXPECT_EQ(k.pad.Target(), kOpenField);
  EXPECT_EQ(pad.Field(kOpenField), "7");

  Press(pad, "[Date]");
  for (int id : {kYearRadio, kMonthRadio, kDayRadio}) EXPECT_TRUE(pad.Enabled(id));
  EXPECT_TRUE(pad.Marked(kYearRadio));
  EXPECT_TRUE(pad.Marked(kDateRadio));
  EXPECT_FALSE(pad.Marked(kOpenRadio));
  EXPECT_EQ(k.pad.Target(), kYearField);
}

TEST(Keypad, DateAtOpeningMarksTheYearAlone) {
  OpenKeypad k;
  // The target goes to the year even though the day was the target until now; Date does not return
  // to the part used last.
  Press(k.pad, "[Date]");
  EXPECT_TRUE(k.pad.Marked(kYearRadio));
  EXPECT_FALSE(k.pad.Marked(kDayRadio));  // one mark shows the one target
  Press(k.pad, "4");
  EXPECT_EQ(k.pad.Field(kYearField), "934");
}

TEST(Keypad, ABlankOrEmptyNameIsNoMarket) {
  // Eight blanks are what cancelling the file list leaves of an eight-letter name, so blanks must
  // count as no name just as "" does.
  for (const char* name : {"", "        "}) {
    DailyKeypad pad;
    EXPECT_FALSE(pad.Open(name, kJune15th1993)) << '"' << name << '"';
    EXPECT_EQ(pad.MarketText(), "");
    // The keypad is ready for use all the same; only the result of Open tells that no market is
    // named.
    EXPECT_EQ(pad.Target(), kDayField);
  }
}

// --- The dialog around the keypad. ---

using Key = DailyBarControl;

// Holds what the dialog needs around it. `owner` comes last because it is built on the state and
// the platform.
struct KeypadDialog {
  KeypadDialog() { state.MarketName = "GOLD.DAT"; }
  // Queues the script, runs the dialog to its end and returns the code it ended with. The dialog
  // is gone by then, so a test finds the bar in the state.
  int Run(RecordingPlatform::Script script) {
    platform.ExpectDialog("DIA_10", std::move(script));
    DailyBarDialog dialog(&owner);
    return platform.ExecDialog(dialog);
  }
  ProgramState state;
  RecordingPlatform platform;
  TWindow owner{state, platform, "ORVANT 1.5"};
};

std::string Text(TDialog& d, Key id) { return d.Item(id)->text; }

// Clicks the keys of `keys`, digits and ".".
void Type(TDialog& d, std::string_view keys) {
  for (char key : keys) d.UserClicked(key == '.' ? Key::Point : DigitKey(key - '0'));
}

TEST(KeypadDialog, ClicksReachTheKeypadAndOkHandsOverTheBar) {
  KeypadDialog t;
  const int result = t.Run([](TDialog& d) {
    EXPECT_EQ(Text(d, Key::Market), "GOLD.DAT");
    EXPECT_EQ(Text(d, Key::Year), "93");
    EXPECT_EQ(Text(d, Key::Month), "6");
    EXPECT_TRUE(d.Item(Key::DateRadio)->checked);
    EXPECT_TRUE(d.Item(Key::DayRadio)->checked && d.Item(Key::DayRadio)->enabled);
    Type(d, "15");
    EXPECT_EQ(Text(d, Key::Day), "15");
    d.UserClicked(Key::OpenRadio);
    EXPECT_FALSE(d.Item(Key::YearRadio)->enabled || d.Item(Key::MonthRadio)->enabled || d.Item(Key::DayRadio)->enabled);
    EXPECT_FALSE(d.Item(Key::DayRadio)->checked);
    EXPECT_FALSE(d.Item(Key::DateRadio)->checked);
    Type(d, "12.5");
    EXPECT_EQ(Text(d, Key::Open), "12.5");
    // The second argument is the notification code, and a click has code 0. A handler that looked
    // at the id alone would add a 1 to the price.
    d.Dispatch(DigitKey(1), 1);  // not a click: ignored
    EXPECT_EQ(Text(d, Key::Open), "12.5");
    // Clear takes away the 9 but keeps the close price as the target, so only the 3 remains.
    for (Key key : {Key::CloseRadio, DigitKey(9), Key::Clear, DigitKey(3)}) d.UserClicked(key);
    EXPECT_EQ(Text(d, Key::Close), "3");
    d.UserClicked(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_NE(t.state.NewData, nullptr);
  EXPECT_EQ(t.state.NewData->date, 930615u);
  EXPECT_EQ(t.state.NewData->open, 12.5f);
  EXPECT_EQ(t.state.NewData->close, 3.0f);
  EXPECT_TRUE(t.platform.messages.empty());
}

TEST(KeypadDialog, CancelAndTheCloseCommandCreateNoBar) {
  for (bool closeCommand : {false, true}) {
    KeypadDialog t;
    const int result = t.Run([closeCommand](TDialog& d) {
      // A key is entered first, so that there is something for either way of closing to drop.
      Type(d, "1");
      if (closeCommand)
        d.UserClosed();
      else
        d.UserClicked(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(t.state.NewData, nullptr);
  }
}

TEST(KeypadDialog, NoMarketNameIsSaidAndTheKeypadWorksAllTheSame) {
  KeypadDialog t;
  // Undoes the name set by the constructor; it must happen before Run, since the dialog reads it
  // on opening.
  t.state.MarketName = "";
  t.platform.today = {2005, 1, 31};
  const int result = t.Run([](TDialog& d) {
    EXPECT_EQ(Text(d, Key::Market), "");
    EXPECT_EQ(Text(d, Key::Year), "5");
    EXPECT_EQ(Text(d, Key::Month), "1");
    Type(d, "3");
    d.UserClicked(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].text, "No market file selected.");
  EXPECT_EQ(t.platform.messages[0].form, MessageForm::Refusal);
  ASSERT_NE(t.state.NewData, nullptr);
  // Year 5, month 1 and day 3 give 50000 + 100 + 3.
  EXPECT_EQ(t.state.NewData->date, 50103u);
}

TEST(KeypadDialog, TheTemplateHasItsSixteenControlsAndGroups) {
  const DialogTemplate& t = DailyBarTemplate();
  EXPECT_EQ(t.caption, "Add Daily Data");
  EXPECT_EQ(t.cx, 230);
  EXPECT_EQ(t.cy, 171);
  // Takes the first control with the id. If there is none, the failure is recorded and the first
  // control returned, so the reference stays valid and the remaining checks still run.
  auto find = [&t](ControlId id) -> const ControlTemplate& {
    for (const ControlTemplate& c : t.controls)
      if (c.id == id) return c;
    ADD_FAILURE() << "no control " << id;
    return t.controls.front();
  };
  EXPECT_EQ(find(DigitKey(9)).x, 201);
  EXPECT_EQ(find(DigitKey(9)).y, 131);
  EXPECT_EQ(find(DigitKey(4)).x, 137);
  EXPECT_EQ(find(DigitKey(4)).y, 110);
  EXPECT_EQ(find(IDOK).kind, ControlKind::DefPushButton);
  // The group flag begins a new set of radio buttons. Date and Day each begin one, which lets both
  // be marked at the same time.
  EXPECT_TRUE(find(Key::DateRadio).style & kGroup);
  EXPECT_TRUE(find(Key::DayRadio).style & kGroup);
  // Disabled in the template although they can be used once the dialog is open: the enabled state
  // comes from the keypad at opening, not from here.
  for (Key id : {Key::YearRadio, Key::MonthRadio, Key::DayRadio}) EXPECT_TRUE(find(id).style & kDisabled);
  EXPECT_EQ(find(Key::YearRadio).text, "Year:");
  // Masked, so that only the alignment is compared and other style bits may be set.
  EXPECT_EQ(find(Key::Open).style & kAlignRight, unsigned(kAlignRight));
}

}  // namespace

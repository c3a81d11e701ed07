#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marketdata/DailyBarDialog.h"
#include "marketdata/DailyKeypad.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr CurrDateRecord kJune15th1993{1993, 15, 6};

// Keys written as text: digits, ".", "C" for Clear and radio ids in brackets ("15[135]12.5").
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
      pad.Click(std::stoi(keys.substr(i + 1, close - i - 1)));
      i = close;
    }
  }
}

// A keypad opened on GOLD.DAT on 15 June 1993.
struct OpenKeypad {
  explicit OpenKeypad(CurrDateRecord today = kJune15th1993) { named = pad.Open("GOLD.DAT", today); }
  int marker1 = -1;
  DailyKeypad pad{marker1};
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
  EXPECT_EQ(k.marker1, kDayField);
  EXPECT_TRUE(pad.Marked(kDateRadio));
  EXPECT_TRUE(pad.Marked(kDayRadio));
  EXPECT_FALSE(pad.Marked(kYearRadio) || pad.Marked(kMonthRadio) || pad.Marked(kOpenRadio));
  for (int id : {kYearRadio, kMonthRadio, kDayRadio}) EXPECT_TRUE(pad.Enabled(id));
}

TEST(Keypad, FifteenthOfJuneWithAnOpenOfTwelveAndAHalf) {
  OpenKeypad k;
  Press(k.pad, "15");
  EXPECT_EQ(k.pad.Field(kDayField), "15");
  Press(k.pad, "[135]12.5");
  EXPECT_EQ(k.pad.Field(kOpenField), "12.5");
  const DataList bar = k.pad.Bar();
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
  const std::vector<Case> cases = {
      {"[134]4", kYearField, "934", 930600},
      {"[134]45", kYearField, "9345", 930600},         // OK reads only "93"
      {"[134]C94", kYearField, "94", 940600},          // Clear first gives a fresh year
      {"[124]C12[125]123", kDayField, "123", 931212},  // month 12, day "12" of "123"
      {"05", kDayField, "5", 930605},                  // leading zeros never show
      {"[134]C3276", kYearField, "3276", 320600},
      {"[134]C32768", kYearField, "-32768", 600},  // 16-bit wrap; "-3" reads as year 0
      {"[134]C32767[125]9", kYearField, "32767", 320609},
      {"3277", kDayField, "3277", 930632},
      {"32770", kDayField, "-32766", 930600},  // 32770 wraps to -32766
      {".", kDayField, "", 930600},            // "." does nothing on a date part
      {"12C", kDayField, "", 930600},          // Clear empties the date part
  };
  for (const Case& c : cases) {
    OpenKeypad k;
    Press(k.pad, c.keys);
    EXPECT_EQ(k.pad.Field(c.field), c.shown) << c.keys;
    EXPECT_EQ(k.pad.Bar().date, c.date) << c.keys;
  }
}

TEST(Keypad, TheYear2005ShowsFiveAndComposesASmallDate) {
  OpenKeypad k(CurrDateRecord{2005, 15, 6});
  EXPECT_EQ(k.pad.Field(kYearField), "5");
  Press(k.pad, "15");
  EXPECT_EQ(k.pad.Bar().date, 50615u);
}

TEST(Keypad, PriceKeysKeepTenCharactersAtMost) {
  struct Case {
    const char* keys;
    const char* shown;
    float value;  // at OK
  };
  const std::vector<Case> cases = {
      {"[136]12.5", "12.5", 12.5f},
      {"[136]1234567890", "1234567890", 1234567890.0f},
      {"[136]12345678905", "1234567895", 1234567895.0f},  // the tenth character replaced
      {"[136]123456789055", "1234567895", 1234567895.0f},
      {"[136]1.2.3", "1.2.3", 1.2f},  // several points may be entered
      {"[136].", ".", 0.0f},
      {"[136]45.7C", "", 0.0f},
      {"[136]007", "007", 7.0f},
  };
  for (const Case& c : cases) {
    OpenKeypad k;
    Press(k.pad, c.keys);
    EXPECT_EQ(k.pad.Field(kHighField), c.shown) << c.keys;
    EXPECT_EQ(k.pad.Bar().high, c.value) << c.keys;
  }
  EXPECT_EQ(DailyKeypad::ShiftLeft("12", "3"), "123");
}

TEST(Keypad, EachPriceButtonTargetsItsOwnField) {
  OpenKeypad k;
  Press(k.pad, "15[135]1[136]2[137]3[138]4");
  const DataList bar = k.pad.Bar();
  EXPECT_EQ(bar.date, 930615u);
  EXPECT_EQ(bar.open, 1.0f);
  EXPECT_EQ(bar.high, 2.0f);
  EXPECT_EQ(bar.low, 3.0f);
  EXPECT_EQ(bar.close, 4.0f);
  EXPECT_EQ(k.marker1, kCloseField);
}

TEST(Keypad, OpenAfterYearDisablesTheDatePartsAndDateBringsBackTheYear) {
  OpenKeypad k;
  DailyKeypad& pad = k.pad;
  Press(pad, "[123]");
  EXPECT_TRUE(pad.Marked(kYearRadio));
  EXPECT_FALSE(pad.Marked(kDayRadio));
  EXPECT_EQ(k.marker1, kYearField);

  Press(pad, "[135]");
  EXPECT_FALSE(pad.Marked(kYearRadio) || pad.Marked(kMonthRadio) || pad.Marked(kDayRadio));
  EXPECT_TRUE(pad.Marked(kOpenRadio));
  EXPECT_FALSE(pad.Marked(kDateRadio));
  for (int id : {kYearRadio, kMonthRadio, kDayRadio}) EXPECT_FALSE(pad.Enabled(id));
  EXPECT_EQ(k.marker1, kOpenField);
  Press(pad, "[125]7");  // a disabled button ignores the click
  EXPECT_EQ(k.marker1, kOpenField);
  EXPECT_EQ(pad.Field(kOpenField), "7");

  Press(pad, "[134]");
  for (int id : {kYearRadio, kMonthRadio, kDayRadio}) EXPECT_TRUE(pad.Enabled(id));
  EXPECT_TRUE(pad.Marked(kYearRadio));
  EXPECT_TRUE(pad.Marked(kDateRadio));
  EXPECT_FALSE(pad.Marked(kOpenRadio));
  EXPECT_EQ(k.marker1, kYearField);
}

TEST(Keypad, DateAtOpeningMarksTheYearAlone) {
  OpenKeypad k;
  Press(k.pad, "[134]");
  EXPECT_TRUE(k.pad.Marked(kYearRadio));
  EXPECT_FALSE(k.pad.Marked(kDayRadio));  // one mark shows the one target
  Press(k.pad, "4");
  EXPECT_EQ(k.pad.Field(kYearField), "934");
}

TEST(Keypad, ATargetOutsideTheFieldsChangesNothing) {
  OpenKeypad k;
  k.marker1 = 9;
  Press(k.pad, "1.C");
  EXPECT_EQ(k.pad.Field(kDayField), "");
  EXPECT_EQ(k.pad.Bar().date, 930600u);
}

TEST(Keypad, ABlankOrEmptyNameIsNoMarket) {
  for (const char* name : {"", "        "}) {
    int marker1 = 0;
    DailyKeypad pad(marker1);
    EXPECT_FALSE(pad.Open(name, kJune15th1993)) << '"' << name << '"';
    EXPECT_EQ(pad.MarketText(), "");
    EXPECT_EQ(marker1, kDayField);
  }
}

// --- The dialog around the keypad. ---

struct KeypadDialog {
  KeypadDialog() { state.MarketName = "GOLD.DAT"; }
  int Run(RecordingPlatform::Script script) {
    platform.ExpectDialog("DIA_10", std::move(script));
    DailyBarDialog dialog(&owner, "DIA_10");
    return platform.ExecDialog(dialog);
  }
  ProgramState state;
  RecordingPlatform platform;
  TWindow owner{state, platform, "ORVANT 1.5"};
};

std::string Text(TDialog& d, int id) { return d.Item(id)->text; }

TEST(KeypadDialog, ClicksReachTheKeypadAndOkHandsOverTheBar) {
  KeypadDialog t;
  const int result = t.Run([](TDialog& d) {
    EXPECT_EQ(Text(d, 115), "GOLD.DAT");
    EXPECT_EQ(Text(d, 116), "93");
    EXPECT_EQ(Text(d, 117), "6");
    EXPECT_TRUE(d.Item(134)->checked);
    EXPECT_TRUE(d.Item(125)->checked && d.Item(125)->enabled);
    for (int key : {201, 205}) d.UserClicked(key);
    EXPECT_EQ(Text(d, 118), "15");
    d.UserClicked(135);
    EXPECT_FALSE(d.Item(123)->enabled || d.Item(124)->enabled || d.Item(125)->enabled);
    EXPECT_FALSE(d.Item(125)->checked);
    EXPECT_FALSE(d.Item(134)->checked);
    for (int key : {201, 202, 211, 205}) d.UserClicked(key);
    EXPECT_EQ(Text(d, 119), "12.5");
    d.Dispatch(201, 1);  // not a click: ignored
    EXPECT_EQ(Text(d, 119), "12.5");
    for (int key : {138, 209, 210, 203}) d.UserClicked(key);
    EXPECT_EQ(Text(d, 122), "3");
    d.UserClicked(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_NE(t.state.NewData, nullptr);
  EXPECT_EQ(t.state.NewData->date, 930615u);
  EXPECT_EQ(t.state.NewData->open, 12.5f);
  EXPECT_EQ(t.state.NewData->close, 3.0f);
  EXPECT_EQ(t.state.CurrDate.year, 1993);
  EXPECT_EQ(t.state.CurrDate.month, 6);
  EXPECT_EQ(t.state.CurrDate.day, 15);
  EXPECT_TRUE(t.platform.messages.empty());
}

TEST(KeypadDialog, CancelAndTheCloseCommandCreateNoBar) {
  for (bool closeCommand : {false, true}) {
    KeypadDialog t;
    const int result = t.Run([closeCommand](TDialog& d) {
      d.UserClicked(201);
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
  t.state.MarketName = "";
  t.platform.today = {2005, 1, 31};
  const int result = t.Run([](TDialog& d) {
    EXPECT_EQ(Text(d, 115), "");
    EXPECT_EQ(Text(d, 116), "5");
    EXPECT_EQ(Text(d, 117), "1");
    d.UserClicked(203);
    d.UserClicked(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].text, "No market file selected.");
  EXPECT_EQ(t.platform.messages[0].form, MessageForm::Refusal);
  ASSERT_NE(t.state.NewData, nullptr);
  EXPECT_EQ(t.state.NewData->date, 50103u);
}

TEST(KeypadDialog, TheTemplateHasItsSixteenControlsAndGroups) {
  const DialogTemplate& t = DailyBarTemplate();
  EXPECT_EQ(t.caption, "Add Daily Data");
  EXPECT_EQ(t.cx, 230);
  EXPECT_EQ(t.cy, 171);
  auto find = [&t](int id) -> const ControlTemplate& {
    for (const ControlTemplate& c : t.controls)
      if (c.id == id) return c;
    ADD_FAILURE() << "no control " << id;
    return t.controls.front();
  };
  EXPECT_EQ(find(209).x, 201);
  EXPECT_EQ(find(209).y, 131);
  EXPECT_EQ(find(204).x, 137);
  EXPECT_EQ(find(204).y, 110);
  EXPECT_EQ(find(IDOK).kind, ControlKind::DefPushButton);
  EXPECT_TRUE(find(134).style & kGroup);
  EXPECT_TRUE(find(125).style & kGroup);
  for (int id : {123, 124, 125}) EXPECT_TRUE(find(id).style & kDisabled);
  EXPECT_EQ(find(123).text, "Year:");
  EXPECT_EQ(find(119).style & kAlignRight, unsigned(kAlignRight));
}

}  // namespace

/*
 * Plays clicks into the Reporting Parameters dialog and checks what ends up in the seven limits of
 * the program state. A menu command opens the dialog; a category or limit button sets marker3, the
 * code of the field being edited, and the digits and Clear then change that field's text. The
 * texts reach the limits only when the dialog ends with Done, so the tests look at the fields
 * while the script runs and at the limits after it. The keypad's arithmetic is also tested on its
 * own, without a dialog.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "reports/ParameterKeypad.h"
#include "reports/ReportParametersDialog.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

// The controls of "Reporting Parameters".
using C = ReportParametersControl;
// These are the buttons that choose what is edited; the ids in kFields are the texts being edited,
// so kNeutUp and kFields[0] are two different controls.
constexpr ControlId kMarketState = C::MarketState, kNeutUp = C::NeutralUpper, kNeutDn = C::NeutralLower,
                    kDirection = C::MarketDirection, kSideUp = C::SidewaysUpper, kSideDn = C::SidewaysLower,
                    kStrength = C::Strength, kNeural = C::Neural, kStopLoss = C::StopLoss, kClear = C::Clear;
constexpr ControlId Key(int digit) { return DigitKey(digit); }
// The display fields, in the order of Params.
constexpr ControlId kFields[7] = {C::NeutralUpperField,  C::NeutralLowerField, C::SidewaysUpperField,
                                  C::SidewaysLowerField, C::StrengthField,     C::NeuralField,
                                  C::StopLossField};

using Params = std::array<int, 7>;  // neutup, neutdn, sideup, sidedwn, strstd, ststd, stopstd
// The values a new ProgramState holds. Expected results below build on them, because a digit is
// appended to what is shown: strength 1 and the key 5 make 15.
constexpr Params kStart = {70, 30, 65, 35, 1, 1, 2};

class ReportParametersTest : public test::ProgramTest {
 protected:
  ReportParametersTest() { Window(); }

  // Reads the stored limits, not the dialog's texts, in the order of Params. Comparing with kStart
  // therefore tells whether an opening stored anything.
  Params Values() const {
    return {state_.limits.neutup, state_.limits.neutdn, state_.limits.sideup, state_.limits.sidedwn,
            state_.limits.strstd, state_.limits.ststd,  state_.limits.stopstd};
  }
  // Runs the Report Parameters command with `script` as the user.
  void Run(std::function<void(TDialog&)> script) {
    // The script is queued first because the command opens the dialog and plays it; the limits can
    // be read as soon as Run returns.
    platform_.ExpectDialog("DIA_17", std::move(script));
    Window().Command(CM_REPORTPARAMETERS);
    EXPECT_TRUE(platform_.AllScriptsUsed());
    EXPECT_TRUE(platform_.unexpectedDialogs.empty());
  }
  // The order of the ids matters: a digit or Clear acts on the field selected by the clicks before
  // it.
  static void Click(TDialog& d, std::initializer_list<ControlId> ids) {
    for (ControlId id : ids) d.UserClicked(id);
  }
  static std::string Field(TDialog& d, ControlId id) { return d.Item(id)->text; }
};

TEST_F(ReportParametersTest, OpensOnStrengthWithTheParametersShownAndTheLimitsClosed) {
  Run([&](TDialog& d) {
    EXPECT_EQ(d.Template().caption, "Reporting Parameters");
    // The edit codes are 1 and 2 for the neutral upper and lower limits, 4 and 5 for the sideways
    // ones, 6 for strength, 7 for neural and 8 for stop loss.
    EXPECT_EQ(state_.marker3, 6);
    EXPECT_TRUE(d.Item(kStrength)->checked);
    for (ControlId id : {kMarketState, kDirection, kNeural, kStopLoss}) EXPECT_FALSE(d.Item(id)->checked) << id;
    for (ControlId id : {kNeutUp, kNeutDn, kSideUp, kSideDn}) {
      EXPECT_FALSE(d.Item(id)->enabled) << id;
      EXPECT_FALSE(d.Item(id)->checked) << id;
    }
    const char* shown[7] = {"70", "30", "65", "35", "1", "1", "2"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Field(d, kFields[i]), shown[i]);
    // The first digit goes to the strength field: 1 then 5 shows 15.
    Click(d, {Key(5)});
    EXPECT_EQ(Field(d, C::StrengthField), "15");
    Click(d, {IDOK});
  });
  EXPECT_EQ(Values(), (Params{70, 30, 65, 35, 15, 1, 2}));
}

TEST_F(ReportParametersTest, KeypadSequencesStoreTheirFieldOnDone) {
  // Holds all seven limits after the clicks, not just the edited one, so a digit that lands in a
  // wrong field fails the case too.
  struct Case {
    std::vector<ControlId> clicks;
    Params after;
  };
  // Without Clear a digit extends the start value: 30 and 1 give 301, 2 and 0 give 20. A category
  // selects its upper limit by itself, so kDirection and 9 turn 65 into 659. Clear with no digit
  // after it stores 0, as an empty field reads as 0.
  const Case cases[] = {
      {{kMarketState, kClear, Key(7), Key(5), IDOK}, {75, 30, 65, 35, 1, 1, 2}},
      {{kDirection, kSideDn, kClear, Key(4), Key(0), IDOK}, {70, 30, 65, 40, 1, 1, 2}},
      {{kMarketState, kNeutDn, Key(1), IDOK}, {70, 301, 65, 35, 1, 1, 2}},
      {{kDirection, Key(9), IDOK}, {70, 30, 659, 35, 1, 1, 2}},
      {{kNeural, kClear, Key(3), IDOK}, {70, 30, 65, 35, 1, 3, 2}},
      {{kStopLoss, Key(0), IDOK}, {70, 30, 65, 35, 1, 1, 20}},
      {{kMarketState, kNeutUp, kClear, IDOK}, {0, 30, 65, 35, 1, 1, 2}},
      // A lower limit above its upper limit is accepted.
      {{kMarketState, kNeutDn, kClear, Key(9), Key(0), IDOK}, {70, 90, 65, 35, 1, 1, 2}},
      // Every field edited in one opening.
      {{kMarketState, Key(1), kNeutDn, Key(2), kDirection, Key(3), kSideDn, Key(4), kStrength, Key(5), kNeural, Key(6),
        kStopLoss, Key(7), IDOK},
       {701, 302, 653, 354, 15, 16, 27}},
  };
  for (const Case& c : cases) {
    // Done changes the limits for the rest of a program's life, so a shared program would start
    // each case from the previous one's results.
    test::Program program;  // a fresh one for each case
    const ProgramState& fresh = program.state;
    program.platform.ExpectDialog("DIA_17", [&](TDialog& d) {
      for (ControlId id : c.clicks) d.UserClicked(id);
    });
    program.Window().Command(CM_REPORTPARAMETERS);
    const Params after = {fresh.limits.neutup, fresh.limits.neutdn, fresh.limits.sideup, fresh.limits.sidedwn,
                          fresh.limits.strstd, fresh.limits.ststd,  fresh.limits.stopstd};
    EXPECT_EQ(after, c.after) << "case " << (&c - cases);
    EXPECT_TRUE(program.platform.messages.empty());
  }
}

TEST_F(ReportParametersTest, DigitsWrapIn16BitsAndTheWrappedValueIsStored) {
  Run([&](TDialog& d) {
    // 3276 and 8 make 32768, one more than 16 signed bits hold, which wraps to -32768. The stop
    // loss below ends in 7 and just fits.
    Click(d, {kClear, Key(3), Key(2), Key(7), Key(6), Key(8)});
    EXPECT_EQ(Field(d, C::StrengthField), "-32768");
    Click(d, {kStopLoss, kClear, Key(3), Key(2), Key(7), Key(6), Key(7)});
    EXPECT_EQ(Field(d, C::StopLossField), "32767");
    Click(d, {kNeural, kClear, Key(6), Key(5), Key(5), Key(3), Key(6)});
    EXPECT_EQ(Field(d, C::NeuralField), "0");  // 65536 wraps to 0
    // The field now holds "0", and the next digit replaces it: 0 * 10 + 7 shows as 7, not 07.
    Click(d, {Key(7)});
    EXPECT_EQ(Field(d, C::NeuralField), "7");
    Click(d, {IDOK});
  });
  EXPECT_EQ(state_.limits.strstd, -32768);
  EXPECT_EQ(state_.limits.stopstd, 32767);
  EXPECT_EQ(state_.limits.ststd, 7);
}

TEST(ParameterKeypad, AppendsInSixteenBitsAndReadsLikeTheCLibrary) {
  struct Case {
    const char* field;
    int digit;
    const char* shown;
  };
  // The new value is the old one times ten plus the digit, cut to 16 signed bits. The digit is
  // added even to a negative value: -3 and 2 give -30 + 2 = -28. 9999 and 9 give 99999, which less
  // 131072 is -31073.
  const Case cases[] = {
      {"70", 1, "701"},   {"", 4, "4"},     {"0", 0, "0"},    {"3276", 8, "-32768"}, {"3276", 7, "32767"},
      {"-32768", 1, "1"}, {"-3", 2, "-28"}, {"6553", 6, "0"}, {"9999", 9, "-31073"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeypadAppend(c.field, c.digit), c.shown) << c.field << " " << c.digit;
  EXPECT_EQ(KeypadValue(""), 0);
  EXPECT_EQ(KeypadValue("-32768"), -32768);
  // Leading spaces are skipped and reading stops at the first character that is not a digit.
  EXPECT_EQ(KeypadValue("  42x"), 42);
  // 123456789 keeps only its low 16 bits, 52501, which is -13035 as a signed value.
  EXPECT_EQ(KeypadValue("1234567890123"), static_cast<std::int16_t>(123456789));  // the first 9 characters
}

TEST_F(ReportParametersTest, CancelAndTheCloseCommandKeepTheValuesAndReopeningShowsThem) {
  // Two fields are edited before Cancel, so that neither the field left earlier nor the one still
  // selected may be stored.
  Run([&](TDialog& d) { Click(d, {kMarketState, kClear, Key(9), kStrength, Key(9), IDCANCEL}); });
  EXPECT_EQ(Values(), kStart);
  Run([&](TDialog& d) {
    Click(d, {kDirection, kClear, Key(1)});
    d.UserClosed();
    EXPECT_EQ(d.Result(), IDCANCEL);
  });
  EXPECT_EQ(Values(), kStart);
  Run([&](TDialog& d) {
    // These three fields were edited in the two abandoned openings; they are filled from the
    // limits again, not from the texts left behind.
    EXPECT_EQ(Field(d, C::NeutralUpperField), "70");
    EXPECT_EQ(Field(d, C::SidewaysUpperField), "65");
    EXPECT_EQ(Field(d, C::StrengthField), "1");
    Click(d, {kStopLoss, kClear, Key(3), IDOK});
  });
  EXPECT_EQ(state_.limits.stopstd, 3);
  // A Done value lasts until the program ends: the next opening shows it.
  Run([&](TDialog& d) {
    EXPECT_EQ(Field(d, C::StopLossField), "3");
    // The selection is not remembered: the previous opening ended on stop loss, code 8, yet this
    // one starts on strength.
    EXPECT_EQ(state_.marker3, 6);
  });
  EXPECT_EQ(state_.limits.stopstd, 3);
  // A new program run starts from the start values.
  ProgramState restarted;
  // No window or dialog is involved here: the start values come with the state itself.
  EXPECT_EQ((Params{restarted.limits.neutup, restarted.limits.neutdn, restarted.limits.sideup, restarted.limits.sidedwn,
                    restarted.limits.strstd, restarted.limits.ststd, restarted.limits.stopstd}),
            kStart);
}

TEST_F(ReportParametersTest, CategoriesOpenAndCloseTheLimitPairs) {
  Run([&](TDialog& d) {
    // One click opens the pair and selects its upper limit, so digits can follow at once.
    Click(d, {kMarketState});
    EXPECT_EQ(state_.marker3, 1);
    EXPECT_TRUE(d.Item(kNeutUp)->enabled && d.Item(kNeutDn)->enabled);
    EXPECT_TRUE(d.Item(kNeutUp)->checked);
    EXPECT_FALSE(d.Item(kStrength)->checked);
    EXPECT_FALSE(d.Item(kSideUp)->enabled || d.Item(kSideDn)->enabled);

    Click(d, {kNeutDn});
    EXPECT_EQ(state_.marker3, 2);
    EXPECT_TRUE(d.Item(kNeutDn)->checked);
    EXPECT_FALSE(d.Item(kNeutUp)->checked);
    EXPECT_TRUE(d.Item(kMarketState)->checked);  // the pairs are groups of their own

    // Moving to the other category must close and uncheck the first pair, or a limit button could
    // stay active outside its category.
    Click(d, {kDirection});
    EXPECT_EQ(state_.marker3, 4);
    EXPECT_FALSE(d.Item(kNeutUp)->enabled || d.Item(kNeutDn)->enabled);
    EXPECT_FALSE(d.Item(kNeutUp)->checked || d.Item(kNeutDn)->checked);
    EXPECT_TRUE(d.Item(kSideUp)->enabled && d.Item(kSideDn)->enabled);
    EXPECT_TRUE(d.Item(kSideUp)->checked);
    Click(d, {kSideDn});
    EXPECT_EQ(state_.marker3, 5);

    // Market State is clicked in between so that strength has an open pair to close.
    Click(d, {kMarketState, kStrength});
    EXPECT_EQ(state_.marker3, 6);
    for (ControlId id : {kNeutUp, kNeutDn, kSideUp, kSideDn}) {
      EXPECT_FALSE(d.Item(id)->enabled) << id;
      EXPECT_FALSE(d.Item(id)->checked) << id;
    }
    Click(d, {Key(2)});
    // The digit extends strength's 1 to 12, while the neutral upper limit, selected just before,
    // keeps its 70.
    EXPECT_EQ(Field(d, C::StrengthField), "12");
    EXPECT_EQ(Field(d, C::NeutralUpperField), "70");
    // A disabled limit button cannot be clicked.
    Click(d, {kNeutUp});
    EXPECT_EQ(state_.marker3, 6);
    Click(d, {kNeural});
    EXPECT_EQ(state_.marker3, 7);
    Click(d, {kStopLoss});
    EXPECT_EQ(state_.marker3, 8);
    EXPECT_TRUE(d.Item(kStopLoss)->checked);
    EXPECT_FALSE(d.Item(kStrength)->checked);
  });
}

TEST_F(ReportParametersTest, OnlyClicksAct) {
  Run([&](TDialog& d) {
    // Sends each control a notification code other than a click; even Done and Cancel must neither
    // act nor close the dialog.
    for (ControlId id : {kMarketState, kDirection, Key(4), kClear, ControlId(IDOK), ControlId(IDCANCEL)})
      d.Dispatch(id, LBN_DBLCLK);
    EXPECT_EQ(state_.marker3, 6);
    EXPECT_EQ(Field(d, C::StrengthField), "1");
    EXPECT_FALSE(d.IsClosed());
    // An edit code that selects no field (3 is never set) leaves every field alone.
    state_.marker3 = 3;
    Click(d, {Key(4), kClear});
    // Clear comes after the digit, so a field it reached would be empty here. A field reached by
    // the digit alone would show in the limits compared after Done.
    for (ControlId field : kFields) EXPECT_FALSE(Field(d, field).empty());
    Click(d, {IDOK});
  });
  EXPECT_EQ(Values(), kStart);
}

}  // namespace

#pragma once
// "Reporting Parameters": the seven limits of the basic report. The user picks one with the
// radio buttons, types digits on the keypad into its display field and keeps the fields with
// Done; Cancel leaves the parameters as they were.
#include <cstddef>
#include <vector>

#include "platform/Dialog.h"

enum class ReportParametersControl {
  // The categories.
  MarketState = 101,      // opens the neutral limits
  MarketDirection = 104,  // opens the sideways limits
  Strength = 107,         // the three standard deviations close both pairs of limits
  Neural = 115,
  StopLoss = 116,
  // The limits, in pairs.
  NeutralUpper = 102,
  NeutralLower = 103,
  SidewaysUpper = 105,
  SidewaysLower = 106,
  // The display fields of the parameters.
  NeutralUpperField = 108,
  NeutralLowerField = 109,
  SidewaysUpperField = 110,
  SidewaysLowerField = 111,
  StrengthField = 112,
  NeuralField = 113,
  StopLossField = 114,
  // The keypad: the keys 0 to 9 are 200 to 209.
  FirstDigit = 200,
  Clear = 210,
};

// The keypad's key of `digit` (0 to 9).
constexpr ControlId DigitKey(int digit) { return static_cast<int>(ReportParametersControl::FirstDigit) + digit; }

const DialogTemplate& ReportParametersTemplate();

class ReportParametersDialog : public TDialog {
 public:
  explicit ReportParametersDialog(TWindow* parent);
  ~ReportParametersDialog() override;

  // Opens on Strength Std. Dev. with the parameters shown.
  void SetupWindow() override;
  // "Done": stores the seven fields in the parameters.
  void Ok() override;
  // Backspace takes the last character off the edited field; Delete is Clear.
  void OnEditKey(EditKey key) override;

 private:
  // Market State and Market Direction: open their pair of limits on its first button and close
  // the other pair.
  void OnMarketState();
  void OnMarketDirection();
  // The parameter of row `row` (a limit or a standard deviation) becomes the one the keypad
  // edits; a standard deviation closes both pairs of limits.
  void OnLimit(std::size_t row);
  void OnStandardDeviation(std::size_t row);
  void OnDigit(int digit);
  void OnClear();

  void OpenPair(std::size_t first, std::size_t otherFirst);
  void ClosePair(std::size_t first);
  // The display field the keypad edits, or null (for an edit code of no field).
  TStatic* EditedField();
  // Shows which field the keypad edits.
  void ShowEditedField();

  std::vector<TRadioButton> buttons_;  // the parameters' buttons, in the order of the rows
  std::vector<TStatic> fields_;        // and their display fields
};

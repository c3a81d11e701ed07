#pragma once
// The daily bar keypad as a model: the market name and the seven field texts, the target field
// the keys type into, and the marks and enabled states of the eight radio buttons. The "Add Daily Data"
// dialog only displays it and hands it the user's clicks, so every key sequence can be checked
// without a window.
#include <array>
#include <string>
#include <string_view>

#include "base/Records.h"

struct SystemDate;

// The fields of the keypad, in the order of their texts on the dialog.
enum KeypadField : int {
  kYearField = 0,
  kMonthField = 1,
  kDayField = 2,
  kOpenField = 3,
  kHighField = 4,
  kLowField = 5,
  kCloseField = 6,
};
constexpr int kKeypadFields = 7;

// The radio buttons of the keypad, by control id.
enum KeypadRadio : int {
  kYearRadio = 123,
  kMonthRadio = 124,
  kDayRadio = 125,
  kDateRadio = 134,
  kOpenRadio = 135,
  kHighRadio = 136,
  kLowRadio = 137,
  kCloseRadio = 138,
};

class DailyKeypad {
 public:
  // The opening state for `marketName` on the date `today`: year (modulo 100) and month shown,
  // the day and the prices empty, "Date:" and "Day:" marked, the date parts enabled, the day the
  // target. Returns false when there is no market name (the dialog then says so).
  bool Open(std::string_view marketName, const SystemDate& today);

  // The keys.
  void Digit(int digit);
  void Point();
  void Clear();
  // Takes the last character off the target field (nothing when it is empty).
  void Backspace();
  // A click on radio button `id`: marks it within its group, as an automatic radio button does,
  // then does what the button stands for. A disabled button ignores the click.
  void Click(int radioId);

  // The bar that "OK" builds from the fields.
  DataList Bar() const;

  // Appends `suffix` to `text`: the entry of a price key.
  static std::string ShiftLeft(std::string text, std::string_view suffix);

  const std::string& MarketText() const { return market_; }
  const std::string& Field(int field) const { return fields_.at(static_cast<std::size_t>(field)); }
  bool Marked(int radioId) const;
  bool Enabled(int radioId) const;
  int Target() const { return target_; }

  static constexpr std::array<int, 8> kRadios = {kDayRadio,  kYearRadio, kMonthRadio, kDateRadio,
                                                 kOpenRadio, kHighRadio, kLowRadio,   kCloseRadio};

 private:
  struct Radio {
    bool marked = false;
    bool enabled = true;
  };
  Radio& R(int radioId);
  const Radio& R(int radioId) const;
  void MarkInGroup(int radioId);
  void EnableDateParts(bool enabled);
  void ChooseDate();
  void ChoosePrice(int field);
  static bool IsDatePart(int field) { return field >= kYearField && field <= kDayField; }
  static bool IsPrice(int field) { return field >= kOpenField && field <= kCloseField; }

  int target_ = kDayField;
  std::string market_;
  std::array<std::string, kKeypadFields> fields_;
  std::array<Radio, 8> radios_;
};

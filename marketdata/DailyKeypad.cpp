/*
 * Turns key presses and radio clicks into edits of one target field, and the field texts into a
 * daily bar. A click moves the target and the marks together, and every key then changes the
 * target's text alone. The texts stay plain strings until the bar is built, which reads them
 * without changing them.
 */
#include "marketdata/DailyKeypad.h"

#include <algorithm>
#include <cstdint>

#include "base/CNumbers.h"
#include "marketdata/DailyNumbers.h"
#include "platform/Platform.h"

namespace {

// With the character the key adds, a price grows to ten characters at most; a further key replaces
// the tenth, so 1234567890 then 5 gives 1234567895.
constexpr std::size_t kKeptBeforeKey = 9;  // a key keeps at most this much of a field
constexpr std::size_t kDatePartChars = 2;  // what "OK" reads of a date part
constexpr std::size_t kPriceChars = 19;    // what "OK" reads of a price

bool InDateGroup(int radioId) { return radioId == kYearRadio || radioId == kMonthRadio || radioId == kDayRadio; }

std::string Head(const std::string& text, std::size_t count) { return text.substr(0, count); }

}  // namespace

// An id that is not in kRadios gives index 8, and at() then throws std::out_of_range; Click checks
// the id first for this reason.
DailyKeypad::Radio& DailyKeypad::R(int radioId) {
  const auto at = std::find(kRadios.begin(), kRadios.end(), radioId);
  return radios_.at(static_cast<std::size_t>(at - kRadios.begin()));
}

const DailyKeypad::Radio& DailyKeypad::R(int radioId) const { return const_cast<DailyKeypad*>(this)->R(radioId); }

bool DailyKeypad::Marked(int radioId) const { return R(radioId).marked; }
bool DailyKeypad::Enabled(int radioId) const { return R(radioId).enabled; }

// Year, month and day form one group, "Date:" and the four prices the other. Marks in the group
// not clicked stay as they are.
void DailyKeypad::MarkInGroup(int radioId) {
  const bool dateGroup = InDateGroup(radioId);
  for (int id : kRadios)
    if (InDateGroup(id) == dateGroup) R(id).marked = (id == radioId);
}

void DailyKeypad::EnableDateParts(bool enabled) {
  R(kDayRadio).enabled = enabled;
  R(kYearRadio).enabled = enabled;
  R(kMonthRadio).enabled = enabled;
}

// A name of blanks alone counts as none: the market text is empty and the result false, but the
// fields and marks are still set up.
bool DailyKeypad::Open(std::string_view marketName, const SystemDate& today) {
  const bool named = marketName.find_first_not_of(' ') != std::string_view::npos;
  market_ = named ? std::string(marketName) : std::string();
  fields_[kYearField] = FormatC("%d", today.year % 100);
  fields_[kMonthField] = FormatC("%d", today.month);
  fields_[kDayField].clear();
  // This mark and the one on the day below are in different groups, so both stay.
  MarkInGroup(kDateRadio);
  EnableDateParts(true);
  MarkInGroup(kDayRadio);
  target_ = kDayField;
  for (int field = kOpenField; field <= kCloseField; ++field) fields_[static_cast<std::size_t>(field)].clear();
  return named;
}

// A date part is handled as a number, so 0 then 5 shows 5; a price is handled as text and keeps
// its leading zeros.
void DailyKeypad::Digit(int digit) {
  if (IsDatePart(target_)) {
    std::string& field = fields_[static_cast<std::size_t>(target_)];
    // 16-bit on purpose: the field shows the wrap-around (3276 then 8 shows -32768).
    const auto value = static_cast<std::int16_t>(ParseLong(Head(field, kKeptBeforeKey).c_str()));
    const auto next = static_cast<std::int16_t>(value * 10 + digit);
    field = FormatC("%d", static_cast<int>(next));
  } else if (IsPrice(target_)) {
    std::string& field = fields_[static_cast<std::size_t>(target_)];
    field = ShiftLeft(Head(field, kKeptBeforeKey), std::string(1, static_cast<char>('0' + digit)));
  }
}

void DailyKeypad::Point() {
  if (!IsPrice(target_)) return;
  std::string& field = fields_[static_cast<std::size_t>(target_)];
  field = ShiftLeft(Head(field, kKeptBeforeKey), ".");
}

void DailyKeypad::Clear() {
  if (target_ >= kYearField && target_ <= kCloseField) fields_[static_cast<std::size_t>(target_)].clear();
}

void DailyKeypad::Backspace() {
  if (target_ < kYearField || target_ > kCloseField) return;
  std::string& field = fields_[static_cast<std::size_t>(target_)];
  if (!field.empty()) field.pop_back();
}

void DailyKeypad::ChooseDate() {
  EnableDateParts(true);
  // Marking the year unmarks the other date parts, so that one mark shows the target.
  MarkInGroup(kYearRadio);
  target_ = kYearField;
}

// The date parts stay disabled until "Date:" is clicked, which keeps their clicks from moving the
// target away from the price.
void DailyKeypad::ChoosePrice(int field) {
  EnableDateParts(false);
  target_ = field;
  for (int id : {kYearRadio, kMonthRadio, kDayRadio}) {
    if (R(id).marked) {
      R(id).marked = false;
      // MarkInGroup leaves at most one mark in the group, so the search can end at the first.
      break;
    }
  }
}

void DailyKeypad::Click(int radioId) {
  if (std::find(kRadios.begin(), kRadios.end(), radioId) == kRadios.end()) return;
  // This must come before the marking, or a disabled button would show a mark while the keys still
  // typed into another field.
  if (!R(radioId).enabled) return;
  MarkInGroup(radioId);
  switch (radioId) {
    case kDateRadio:
      ChooseDate();
      break;
    case kOpenRadio:
      ChoosePrice(kOpenField);
      break;
    case kHighRadio:
      ChoosePrice(kHighField);
      break;
    case kLowRadio:
      ChoosePrice(kLowField);
      break;
    case kCloseRadio:
      ChoosePrice(kCloseField);
      break;
    case kYearRadio:
      target_ = kYearField;
      break;
    case kMonthRadio:
      target_ = kMonthField;
      break;
    case kDayRadio:
      target_ = kDayField;
      break;
  }
}

// Year 93, month 6 and day 15 give 930000 + 600 + 15 = 930615. Only two characters of each part
// count, so a month of 123 is read as 12. Nothing is refused here; AddOperation::Run does that
// through NewBarRefusal.
DataList DailyKeypad::Bar() const {
  DataList bar;
  const std::uint32_t year = ReadDigits(Head(fields_[kYearField], kDatePartChars));
  const std::uint32_t month = ReadDigits(Head(fields_[kMonthField], kDatePartChars));
  const std::uint32_t day = ReadDigits(Head(fields_[kDayField], kDatePartChars));
  bar.date = year * 10000u + month * 100u + day;
  float* prices[] = {&bar.open, &bar.high, &bar.low, &bar.close};
  for (int field = kOpenField; field <= kCloseField; ++field) {
    const std::string text = Head(fields_[static_cast<std::size_t>(field)], kPriceChars);
    *prices[field - kOpenField] = static_cast<float>(ParseDouble(text.c_str()));
  }
  bar.next = nullptr;
  return bar;
}

std::string DailyKeypad::ShiftLeft(std::string text, std::string_view suffix) {
  text.append(suffix);
  return text;
}

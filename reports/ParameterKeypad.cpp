/*
 * Converts a field's text to a 16-bit number and back, so that a key press needs no state but the
 * text on display.
 */
#include "reports/ParameterKeypad.h"

#include "base/CNumbers.h"

namespace {
constexpr std::size_t kFieldReadLength = 9;
}

std::int16_t KeypadValue(std::string_view fieldText) {
  const std::string text(fieldText.substr(0, kFieldReadLength));
  return static_cast<std::int16_t>(ParseLong(text.c_str()));
}

std::string KeypadAppend(std::string_view fieldText, int digit) {
  const int value = KeypadValue(fieldText);
  // The sum is formed in int and narrowed afterwards: 32767 then 9 gives 327679, which wraps to
  // -1.
  return KeypadText(static_cast<std::int16_t>(value * 10 + digit));
}

std::string KeypadText(std::int16_t value) { return FormatC("%d", static_cast<int>(value)); }

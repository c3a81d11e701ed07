/*
 * Turns the leading digits of a text into a 32-bit number, skipping white space first and capping
 * instead of wrapping.
 */
#include "marketdata/DailyNumbers.h"

#include <string>

#include "base/CNumbers.h"

namespace {
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::uint32_t ReadDigits(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end == at) return 0;
  const std::string digits(text.substr(at, end - at));
  const unsigned long value = ParseULong(digits.c_str());
  // Where unsigned long has 64 bits, 4294967296 arrives here whole and becomes 4294967295.
  return value > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(value);
}

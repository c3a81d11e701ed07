/*
 * Measures how far a decimal number reaches from the start of a text, without converting it.
 */
#include "marketdata/DecimalText.h"

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at;
}

std::size_t DecimalLength(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t intEnd = SkipDigits(text, at);
  bool digits = intEnd > at;
  at = intEnd;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fracEnd = SkipDigits(text, at + 1);
    digits = digits || fracEnd > at + 1;
    at = fracEnd;
  }
  // A sign or a point alone is no number, while "5." and ".5" both are.
  if (!digits) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exp = at + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    const std::size_t expEnd = SkipDigits(text, exp);
    // An exponent without digits is left out: "1e+" has length 1, "1e+5" length 4.
    if (expEnd > exp) at = expEnd;
  }
  return at;
}

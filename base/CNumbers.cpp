/*
 * Converts numbers to and from text independently of the process locale. The C library is used
 * either under a switch of the thread's locale or through the _l functions, both sharing one
 * locale object. Two paths do the arithmetic themselves: the plain decimal reader refuses what it
 * cannot read exactly, and AppendFixed turns to FormatC when FixedBefore returns null.
 */
#include "base/CNumbers.h"

#include <locale.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

locale_t CLocale() {
  // Created once, on first use, and never freed, so a thread may have it installed at any time.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Switches this thread to the C locale for the duration of one conversion.
class InCLocale {
 public:
  // uselocale affects the calling thread only and returns what was set before, which the
  // destructor puts back on every return path.
  InCLocale() : previous_(uselocale(CLocale())) {}
  ~InCLocale() { uselocale(previous_); }
  InCLocale(const InCLocale&) = delete;
  InCLocale& operator=(const InCLocale&) = delete;

 private:
  locale_t previous_;
};

}  // namespace

std::string FormatC(const char* format, ...) {
  InCLocale c;
  char small[128];
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up `args`, so the second pass for long text needs its own copy.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return {};
  }
  // The length excludes the final NUL: 127 characters still fit in `small`, 128 do not.
  if (static_cast<std::size_t>(length) < sizeof small) {
    va_end(again);
    return std::string(small, static_cast<std::size_t>(length));
  }
  std::vector<char> large(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(large.data(), large.size(), format, again);
  va_end(again);
  return std::string(large.data(), static_cast<std::size_t>(length));
}

double ParseDouble(const char* text, const char** end) {
  char* stop = nullptr;
  const double value = strtod_l(text, &stop, CLocale());
  if (end != nullptr) *end = stop;
  return value;
}

bool ParsePlainDecimal(std::string_view text, double& value) {
  double read = 0.0;
  // The prefix must cover the whole text: "12x" reads 2 of 3 characters and is refused. Empty text
  // is tested first because the failure result 0 would equal its size.
  if (text.empty() || ParsePlainDecimalPrefix(text, read) != text.size()) return false;
  value = read;
  return true;
}

std::size_t ParsePlainDecimalPrefix(std::string_view text, double& value) {
  // Powers of ten up to 10^22 are exact doubles.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Whole numbers up to 2^53 are exact doubles, so the division below is the only step that
  // rounds.
  constexpr std::uint64_t kExactLimit = std::uint64_t(1) << 53;
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  std::uint64_t mantissa = 0;
  int digits = 0, fraction = -1;  // fraction: digits after the point, -1 before a point
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    if (c < '0' || c > '9') break;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    // Testing after each digit keeps the mantissa at 2^53 or less before the next multiplication
    // by ten, which therefore cannot overflow 64 bits.
    if (mantissa > kExactLimit) return 0;
    ++digits;
    if (fraction >= 0) ++fraction;
  }
  // Refuses a lone sign or point, and more decimals than kPow10 has entries for.
  if (digits == 0 || fraction > 22) return 0;
  // For "-12.5" the mantissa is 125 and fraction is 1, so 125 / 10 gives 12.5; the sign is applied
  // last, which also keeps "-0" negative.
  const double magnitude =
      fraction > 0 ? static_cast<double>(mantissa) / kPow10[fraction] : static_cast<double>(mantissa);
  value = negative ? -magnitude : magnitude;
  return at;
}

unsigned long ParseULong(const char* text, const char** end) {
  char* stop = nullptr;
  const unsigned long value = strtoul_l(text, &stop, 10, CLocale());
  if (end != nullptr) *end = stop;
  return value;
}

long ParseLong(const char* text, const char** end) {
  char* stop = nullptr;
  const long value = strtol_l(text, &stop, 10, CLocale());
  if (end != nullptr) *end = stop;
  return value;
}

namespace {

constexpr std::uint64_t kPowersOfTen[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// The decimal digits of `value`, written backwards before `end`; returns where they begin.
char* DigitsBefore(std::uint64_t value, char* end) {
  // The body runs before the test so that 0 still yields one digit.
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

// The text of AppendFixed without its blanks, written backwards before `end`; null for a value
// of 2^63 or more.
char* FixedBefore(double value, int precision, char* end) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int exponentField = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  char* begin = end;
  if (exponentField == 0x7FF) {
    begin -= 3;
    std::memcpy(begin, mantissa != 0 ? "nan" : "inf", 3);
  } else {
    // value = mantissa x 2^exponent.
    int exponent = -1074;
    // Normal numbers have an implied top bit; subnormals and zero lack it and keep the exponent
    // -1074.
    if (exponentField != 0) {
      mantissa |= std::uint64_t{1} << 52;
      exponent = exponentField - 1075;
    }
    std::uint64_t whole = 0, fraction = 0;
    const std::uint64_t scale = kPowersOfTen[precision];
    if (exponent >= 0) {
      // The mantissa is below 2^53, so a shift of at most 10 stays below 2^63.
      if (exponent > 10) return nullptr;
      whole = mantissa << exponent;
    } else {
      const int shift = -exponent;
      std::uint64_t fractionBits = mantissa;
      // Shifting a 64-bit value by 64 or more is undefined; such a value is far below 1, so its
      // whole part stays 0.
      if (shift < 64) {
        whole = mantissa >> shift;
        fractionBits = mantissa & ((std::uint64_t{1} << shift) - 1);
      }
      // The fraction fractionBits / 2^shift in units of 10^-precision, exactly (below 2^83),
      // then rounded; below 2^-128 of a unit it rounds to 0.
      const unsigned __int128 scaled = static_cast<unsigned __int128>(fractionBits) * scale;
      if (shift < 128) {
        unsigned __int128 units = scaled >> shift;
        const unsigned __int128 rest = scaled - (units << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        // A tie goes to the even last digit: the fraction's, or the whole part's without one.
        const bool odd = ((precision > 0 ? static_cast<std::uint64_t>(units) : whole) & 1) != 0;
        // With precision 0, 2.5 is a tie with an even whole part and stays 2, while 3.5 has an odd
        // one and becomes 4.
        if (rest > half || (rest == half && odd)) ++units;
        fraction = static_cast<std::uint64_t>(units);
      }
      // Rounding can fill the fraction: 0.999 with two decimals gives 100 units of 1/100, which
      // becomes 1.00.
      if (fraction == scale) {
        fraction = 0;
        ++whole;
      }
    }
    if (precision > 0) {
      const char* const fractionEnd = begin;
      // The digits come without leading zeros, so 1.05 with two decimals gives "5" here and is
      // padded to "05".
      begin = DigitsBefore(fraction, begin);
      while (fractionEnd - begin < precision) *--begin = '0';
      *--begin = '.';
    }
    begin = DigitsBefore(whole, begin);
  }
  if (negative) *--begin = '-';
  return begin;
}

}  // namespace

void AppendFixed(std::string& out, double value, int precision, int width) {
  // The longest text FixedBefore writes is 30 characters: a sign, 19 digits, the point and 9
  // decimals.
  char text[48];
  char* const end = text + sizeof text;
  const char* begin = FixedBefore(value, precision, end);
  if (begin == nullptr) {
    out += FormatC("%*.*f", width, precision, value);
    return;
  }
  const auto length = static_cast<int>(end - begin);
  if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(begin, static_cast<std::size_t>(length));
}

#pragma once
// Number <-> text exactly as the C library does it in the "C" locale, whatever locale the
// process runs under (a GUI toolkit sets the user's locale, which would write 1,5 for 1.5).
#include <cstdint>
#include <string>
#include <string_view>

// printf-style formatting in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod in the C locale: leading white space, sign, digits, point, exponent; 0 when the text
// does not begin like a number. `end`, when given, receives where the reading stopped.
double ParseDouble(const char* text, const char** end = nullptr);

// The value of a plain decimal number ("-12.5", "930615", ".25": an optional sign, digits, an
// optional point and digits, nothing else), exactly as strtod gives it, computed without the C
// library where that is exact: at most 2^53 as a whole number of digits and at most 22 digits
// after the point, one correctly rounded division. False, with `value` untouched, for any other
// text: the caller then asks strtod.
bool ParsePlainDecimal(std::string_view text, double& value);

// The plain decimal number at the start of `text`, read as ParsePlainDecimal reads a whole one:
// its length, with `value` set; 0, with `value` untouched, when the text does not begin with one
// or it is beyond the exact reading. The reading stops at the first character that cannot
// continue the number (a second point, an exponent, a separator).
std::size_t ParsePlainDecimalPrefix(std::string_view text, double& value);

// strtoul in base 10 in the C locale.
unsigned long ParseULong(const char* text, const char** end = nullptr);

// strtol in base 10 in the C locale.
long ParseLong(const char* text, const char** end = nullptr);

// Appends `value` as printf's "%*.*f" gives it in the C locale (`width`, and `precision` from 0
// to 9), byte for byte: the exact binary value rounded to `precision` decimals, to nearest with
// ties to even, a "-" for every value with the sign bit (-0 included), "inf" and "nan" as the C
// library writes them, blanks before it up to `width`. Values of 2^63 and more are left to the
// C library.
void AppendFixed(std::string& out, double value, int precision, int width = 0);

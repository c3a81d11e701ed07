#pragma once
// Decimal numbers as the program's files hold them: sign, digits, point, exponent; never the
// hexadecimal, "inf" or "nan" forms that the C library would also take.
#include <cstddef>
#include <string_view>

// The position of the first character at or after `at` that is not a digit.
std::size_t SkipDigits(std::string_view text, std::size_t at);
// The length of the decimal number at the start of `text` (0 when there is none).
std::size_t DecimalLength(std::string_view text);
// Whether the whole of `field` is one decimal number.
inline bool IsDecimalField(std::string_view field) { return !field.empty() && DecimalLength(field) == field.size(); }

#pragma once
// The one number reading of the daily entry that the C library has no exact function for.
#include <cstdint>
#include <string_view>

// Reads `text` as an unsigned decimal integer made of digits only: leading white space is
// skipped, the digits are read up to the first other character, and a text that does not
// begin with a digit reads as 0 (a sign is not a digit: "-3" reads as 0). A value beyond the
// 32-bit range reads as the largest 32-bit value, as the old 32-bit conversion saturated.
std::uint32_t ReadDigits(std::string_view text);

#pragma once
// The arithmetic of the report-parameter keypad. The parameters are 16-bit signed integers and
// the keypad works in their width on purpose: a digit appended past 32767 wraps (3276 then 8
// shows -32768), as the user has always seen it.
#include <cstdint>
#include <string>
#include <string_view>

// The value of a display field: its first 9 characters read as a decimal integer (an empty or
// non-numeric text reads as 0), in 16-bit signed arithmetic.
std::int16_t KeypadValue(std::string_view fieldText);

// The text a field shows after digit `digit` (0 to 9) is pressed: value x 10 + digit, wrapped to
// 16 bits, as a decimal number.
std::string KeypadAppend(std::string_view fieldText, int digit);

// A parameter as its display field shows it: decimal, a minus sign when negative.
std::string KeypadText(std::int16_t value);

#pragma once
// Number <-> text exactly as the C library does it in the "C" locale, whatever locale the
// process runs under (a GUI toolkit sets the user's locale, which would write 1,5 for 1.5).
#include <cstdint>
#include <string>

// printf-style formatting in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod in the C locale: leading white space, sign, digits, point, exponent; 0 when the text
// does not begin like a number. `end`, when given, receives where the reading stopped.
double ParseDouble(const char* text, const char** end = nullptr);

// strtoul in base 10 in the C locale.
unsigned long ParseULong(const char* text, const char** end = nullptr);

// strtol in base 10 in the C locale.
long ParseLong(const char* text, const char** end = nullptr);

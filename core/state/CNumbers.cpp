/*
 * Formats and reads numbers under one shared "C" locale object. Formatting switches the calling
 * thread's locale around vsnprintf and restores it on return, while the readers pass the locale
 * directly and leave the thread alone.
 */
#include "core/state/CNumbers.h"

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Switches this thread to the C locale for the duration of one conversion.
class InCLocale {
 public:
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
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs a copy made beforehand.
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return {};
  }
  // The length leaves out the closing zero: 127 characters fit here, 128 need the second pass.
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
  // Equals text itself when no number was read, which tells that 0 from a real one.
  if (end != nullptr) *end = stop;
  return value;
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

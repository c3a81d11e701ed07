/*
 * Puts C functions and C++ streams created afterwards under the same fixed rules.
 */
#include "base/ProgramLocale.h"

#include <clocale>
#include <locale>

void UseProgramLocale() {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

/*
 * Builds an option whose taker accepts exactly dmy or mdy and writes the choice through a
 * reference, so the caller's variable must outlive the option.
 */
#include "app/cli/DateOrderOption.h"

#include <utility>

CliOption DateOrderOption(DateOrder& order, std::string noValue) {
  return ValueOption(
      "--date-order",
      [&order](const std::string& value) {
        if (value == "dmy")
          order = DateOrder::DayFirst;
        else if (value == "mdy")
          order = DateOrder::MonthFirst;
        else
          return "--date-order takes dmy or mdy, not '" + value + "'";
        return std::string();
      },
      std::move(noValue));
}

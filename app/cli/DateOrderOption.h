#pragma once
// --date-order dmy|mdy: the order of day and month where no date of a CSV file tells it.
#include <string>

#include "app/cli/OptionParser.h"
#include "marketdata/CsvGrammar.h"

CliOption DateOrderOption(DateOrder& order, std::string noValue = {});

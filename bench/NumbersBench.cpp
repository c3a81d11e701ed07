// The conversion of the decimal fields of market files: items are fields.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "base/CNumbers.h"
#include "base/SeededRandom.h"

namespace {

// Fields as the daily entry writes them: dates, and prices with six decimals.
std::vector<std::string> Fields() {
  // The fixed seed gives every benchmark the same fields, so their times can be compared.
  SeededRandom random(5);
  std::vector<std::string> fields;
  char text[32];
  for (int i = 0; i < 4096; ++i) {
    // One field in five is a date: i = 0, 5, 10 and so on up to 4095, which makes 820 dates and
    // 3276 prices.
    if (i % 5 == 0)
      std::snprintf(text, sizeof text, "%lu", 900101ul + random.Below(100000));
    else
      std::snprintf(text, sizeof text, "%f", 1.0 + 300.0 * random.Uniform());
    fields.push_back(text);
  }
  return fields;
}

template <class Convert>
void Conversion(benchmark::State& st, const Convert& convert) {
  const std::vector<std::string> fields = Fields();
  for (auto _ : st)
    for (const std::string& field : fields) {
      double value = 0;
      // Both the result and the value are kept alive, or the optimizer could drop the conversion
      // being timed.
      benchmark::DoNotOptimize(convert(field, value));
      benchmark::DoNotOptimize(value);
    }
  st.SetItemsProcessed(st.iterations() * static_cast<long long>(fields.size()));
}

void BM_PlainDecimal(benchmark::State& st) { Conversion(st, ParsePlainDecimal); }
void BM_FromChars(benchmark::State& st) {
  Conversion(st, [](std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Success needs the whole field to be used: "12.5x" gives 12.5 without an error, but end stops
    // at the x.
    return error == std::errc() && end == text.data() + text.size();
  });
}
void BM_Strtod(benchmark::State& st) {
  // Takes the std::string itself because c_str() guarantees the closing zero that a string_view
  // does not.
  Conversion(st, [](const std::string& text, double& value) {
    value = ParseDouble(text.c_str());
    return true;
  });
}

}  // namespace

BENCHMARK(BM_PlainDecimal);
BENCHMARK(BM_FromChars);
BENCHMARK(BM_Strtod);

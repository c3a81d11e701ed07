// The fast correlation against the plain walk: the same records in the same order, every percent
// bit for bit, the same names and cursors, with any number of worker threads and batch sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/Correlation.h"
#include "analysis/CorrelationFast.h"
#include "base/ProgramState.h"

namespace {

// One market of a test: its name and its rows (date, pdi, ndi).
struct Row {
  float date, pdi, ndi;
};
struct Market {
  std::string name;
  std::vector<Row> rows;
};

void Fill(ProgramState& state, const std::vector<Market>& markets) {
  AnalData* last = nullptr;
  for (const Market& market : markets) {
    AnalData* record = state.NewAnalRecord();
    record->name = market.name;
    for (std::size_t n = 0; n < market.rows.size() && n < kMatrixRows; ++n) {
      record->Market_Info[n][col::date] = market.rows[n].date;
      record->Market_Info[n][col::pdi] = market.rows[n].pdi;
      record->Market_Info[n][col::ndi] = market.rows[n].ndi;
    }
    (last == nullptr ? state.HeadFile : last->next) = record;
    last = record;
  }
}

struct Result {
  std::vector<std::uint32_t> arrBits;
  std::vector<std::string> member1, member2;
  const CorelData* corrLine = nullptr;
  std::size_t pooled = 0;
};

Result Correlate(const std::vector<Market>& markets, bool fast, CorrelationWorkers workers = {}) {
  ProgramState state;
  Fill(state, markets);
  state.CurrFile = state.HeadFile;  // the walk leaves the cursors where the plain walk leaves them
  if (fast)
    CorrelateMarketsFast(state, workers);
  else
    CorrelateMarketsPlain(state);
  Result result;
  for (const CorelData* r = state.HeadLine; r != nullptr; r = r->next) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &r->percent, sizeof bits);
    result.arrBits.push_back(bits);
    result.member1.push_back(r->member1.str());
    result.member2.push_back(r->member2.str());
    result.corrLine = r;
  }
  EXPECT_EQ(state.CorrLine, result.corrLine);
  EXPECT_EQ(state.CurrFile, nullptr);
  result.pooled = state.CorelNodes.Size();
  return result;
}

void ExpectSame(const std::vector<Market>& markets, const std::string& what) {
  const Result plain = Correlate(markets, false);
  const std::size_t k = markets.size();
  ASSERT_EQ(plain.arrBits.size(), k < 2 ? 0 : k * (k - 1) / 2) << what;
  // Every way of computing the pairs (the widest lanes, the baseline lanes, one pair at a time),
  // with one thread and with several.
  for (const PairLanes lanes : {PairLanes::Widest, PairLanes::Baseline, PairLanes::Single})
    for (const unsigned threads : {0u, 1u, 3u}) {
      const CorrelationWorkers workers{threads, lanes};
      const std::string how =
          what + " (threads " + std::to_string(threads) + ", lanes " + std::to_string(static_cast<int>(lanes)) + ")";
      const Result fast = Correlate(markets, true, workers);
      EXPECT_EQ(fast.arrBits, plain.arrBits) << how;
      EXPECT_EQ(fast.member1, plain.member1) << how;
      EXPECT_EQ(fast.member2, plain.member2) << how;
      EXPECT_EQ(fast.pooled, plain.pooled) << how;
    }
}

std::vector<Row> Days(int first, int count, std::mt19937& random) {
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  std::vector<Row> rows;
  for (int d = 0; d < count; ++d) {
    const bool up = random() % 2 == 0;
    rows.push_back({static_cast<float>(930101 + first + d), up ? value(random) : 0.0f, up ? 0.0f : value(random)});
  }
  return rows;
}

TEST(CorrelationFast, EdgeCasesGiveThePlainList) {
  std::mt19937 random(3);
  const std::vector<Row> full = Days(0, 60, random);
  std::vector<Row> repeatedInB = Days(0, 40, random);
  repeatedInB.insert(repeatedInB.begin() + 30, Row{repeatedInB[25].date, 0.7f, 0});  // a date again, another value
  std::vector<Row> repeatedInA = Days(0, 50, random);
  repeatedInA[40].date = repeatedInA[39].date;
  std::vector<Row> unordered = Days(0, 60, random);
  std::swap(unordered[50], unordered[55]);
  std::swap(unordered[30], unordered[59]);
  std::vector<Row> falling = Days(0, 45, random);
  std::reverse(falling.begin(), falling.end());
  std::vector<Row> still = Days(0, 60, random);
  for (Row& row : still) row.pdi = row.ndi = 0;
  std::vector<Row> strange = Days(20, 40, random);
  strange[30].date = std::numeric_limits<float>::quiet_NaN();
  strange[31].date = std::numeric_limits<float>::infinity();
  strange[32].pdi = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Market> markets = {
      {"FULL", full},
      {"SAME", full},
      {"SHORT", Days(45, 15, random)},  // fewer than 34 rows
      {"NONE", {}},                     // no data rows
      {"FAR", Days(500, 60, random)},   // no overlap with the others
      {"REPB", repeatedInB},
      {"REPA", repeatedInA},
      {"UNORDERED", unordered},
      {"FALLING", falling},
      {"STILL", still},
      {"STRANGE", strange},
      {"A NAME LONGER THAN SIXTEEN", Days(10, 60, random)},  // kept whole off the record
      {"", Days(5, 33, random)},
  };
  ExpectSame(markets, "edge cases");
  // The same markets with day values beyond the bounds of the lanes' rounding between them
  // (each pair with one of them is computed on its own), and next to only each other.
  const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
  std::vector<Market> odd = markets;
  for (const float value : {-nan, infinity, 1e-30f, 3e-39f, 1e30f, 2e-12f, 4e17f}) {
    std::vector<Row> rows = Days(static_cast<int>(odd.size()), 60, random);
    rows[40].ndi = rows[41].pdi = rows[52].pdi = value;
    odd.insert(odd.begin() + static_cast<long>(odd.size() % 5), Market{"ODD" + std::to_string(odd.size()), rows});
  }
  ExpectSame(odd, "values beyond the lanes");
  ExpectSame({odd.begin(), odd.begin() + 3}, "values beyond the lanes alone");
  // Markets of more unrelated dates than the calendar holds.
  std::vector<Market> apart;
  for (int m = 0; m < 24; ++m) apart.push_back({"APART" + std::to_string(m), Days(m * 30, 60, random)});
  ExpectSame(apart, "unrelated calendars");
  ExpectSame({markets[0]}, "one market");
  ExpectSame({}, "no market");
  ExpectSame({markets[0], markets[3]}, "a market without rows");
}

TEST(CorrelationFast, RandomListsGiveThePlainList) {
  std::mt19937 random(34);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 12; ++round) {
    std::vector<Market> markets;
    const int count = 2 + pick(40);
    for (int m = 0; m < count; ++m) {
      // Dates from a common calendar with gaps, repeats and now and then a swap.
      std::vector<Row> rows;
      const int length = pick(61);
      for (int n = 0, date = pick(30); n < length; ++n) {
        date += pick(5) == 0 ? 0 : 1 + pick(3) / 2;
        const int kind = pick(8);
        rows.push_back({static_cast<float>(930000 + date), kind < 4 ? 0.01f * static_cast<float>(1 + pick(60)) : 0.0f,
                        kind >= 3 && kind < 7 ? 0.01f * static_cast<float>(1 + pick(60)) : 0.0f});
      }
      if (length > 2 && pick(4) == 0) std::swap(rows[static_cast<std::size_t>(pick(length))], rows.back());
      markets.push_back({"M" + std::to_string(m), rows});
    }
    ExpectSame(markets, "round " + std::to_string(round));
  }
}

// The widest lanes are the processor's, unless the environment holds them to the baseline, as
// the second run of these tests does (ORVANT_SIMD=baseline, see tests/CMakeLists.txt).
TEST(CorrelationFast, TheWidestLanesAreTheProcessorsUnlessHeldToTheBaseline) {
  const char* simd = std::getenv("ORVANT_SIMD");
  const bool held = simd != nullptr && std::string(simd) == "baseline";
#if defined(__x86_64__)
  const bool avx2 = __builtin_cpu_supports("avx2");
#else
  const bool avx2 = false;
#endif
  EXPECT_EQ(WidestLanes(), !held && avx2 ? PairLanes::Widest : PairLanes::Baseline);
}

}  // namespace

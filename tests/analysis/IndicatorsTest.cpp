#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/Indicators.h"
#include "marketdata/MarketFile.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace {

// The indicator formulas transcribed one by one, apart from the program's code: every working
// value a float, each formula evaluated in double and rounded where it is stored.
void ReferenceIndicators(float (&mi)[kMatrixRows][kMatrixCols]) {
  enum {
    DATE = 0,
    HIGH = 2,
    HIGH_AVE = 3,
    HIGH_STD = 4,
    LOW = 5,
    LOW_AVE = 6,
    LOW_STD = 7,
    CLOSE = 8,
    PDI = 9,
    NDI = 10,
    AVE_PDI = 11,
    AVE_NDI = 12,
    ADX = 13,
    K_PCT = 14,
    MOMENTUM = 15,
    RSI = 16,
    PCT_R = 17,
    MA4 = 18,
    MA9 = 19,
    MA18 = 20
  };
  auto LargerOf = [](float a, float b) { return a > b ? a : b; };
  for (int n = 18; n < 61 && mi[n][DATE] != 0; n++) {
    float hitot = 0, lotot = 0, hisq = 0, losq = 0, pditot = 0, nditot = 0, up = 0, down = 0;
    for (int d = n - 17; d <= n; d++) {
      const double h = mi[d][HIGH], l = mi[d][LOW], c = mi[d][CLOSE];
      hitot = (float)(hitot + h);
      hisq = (float)(hisq + h * h);
      lotot = (float)(lotot + l);
      losq = (float)(losq + l * l);
      float tr1 = (float)std::fabs(h - l);
      float oldhi = mi[d - 1][HIGH], oldlo = mi[d - 1][LOW], oldcl = mi[d - 1][CLOSE];
      if (mi[d][CLOSE] > oldcl)
        up = (float)((c - oldcl) + up);
      else
        down = (float)((oldcl - c) + down);
      float tr2 = (float)std::fabs(h - oldcl);
      float tr3 = (float)std::fabs(l - oldcl);
      float tr = LargerOf(LargerOf(tr1, tr2), tr3);
      float pdm = LargerOf((float)(h - oldhi), 0);
      float ndm = LargerOf((float)(oldlo - l), 0);
      if (pdm > 0 && ndm > 0) {
        if (pdm < ndm)
          pdm = 0;
        else
          ndm = 0;
      }
      mi[d][PDI] = tr == 0 ? 0.0f : (float)((double)pdm / tr);
      mi[d][NDI] = tr == 0 ? 0.0f : (float)((double)ndm / tr);
      pditot = (float)((double)mi[d][PDI] + pditot);
      nditot = (float)((double)mi[d][NDI] + nditot);
    }
    mi[n][AVE_PDI] = (float)(pditot / 18.0);
    mi[n][AVE_NDI] = (float)(nditot / 18.0);
    float di_diff = (float)((double)mi[n][AVE_PDI] - mi[n][AVE_NDI]);
    float di_sum = (float)((double)mi[n][AVE_PDI] + mi[n][AVE_NDI]);
    mi[n][ADX] = di_sum == 0 ? 0.0f : (float)(((double)di_diff / di_sum) * 100.0);
    mi[n][HIGH_STD] = (float)std::sqrt(std::fabs((double)hisq * 18.0 - (double)hitot * hitot) / 306.0);
    mi[n][LOW_STD] = (float)std::sqrt(std::fabs((double)losq * 18.0 - (double)lotot * lotot) / 306.0);
    mi[n][HIGH_AVE] = (float)(hitot / 18.0);
    mi[n][LOW_AVE] = (float)(lotot / 18.0);
    up = (float)(up / 18.0);
    down = (float)(down / 18.0);
    if ((double)up + down == 0) continue;
    mi[n][RSI] = (float)(((double)up / ((double)up + down)) * 100.0);
    const int first[3] = {n - 3, n - 8, n - 17};
    const int column[3] = {MA4, MA9, MA18};
    const double days[3] = {4, 9, 18};
    for (int w = 0; w < 3; w++) {
      float avepce = 0;
      for (int d = first[w]; d <= n; d++)
        avepce = (float)(avepce + ((double)mi[d][HIGH] + mi[d][LOW] + mi[d][CLOSE]) / 3.0);
      mi[n][column[w]] = (float)(avepce / days[w]);
    }
    float hihi = 0, lolo = 0, old_k = 0;
    for (int d = n - 9; d <= n; d++) {
      if (mi[d][HIGH] > hihi) hihi = mi[d][HIGH];
      if (d == n - 9)
        lolo = mi[d][LOW];
      else if (mi[d][LOW] < lolo)
        lolo = mi[d][LOW];
    }
    if (n > 18) old_k = mi[n - 1][K_PCT];
    mi[n][MOMENTUM] = (float)((double)mi[n][CLOSE] - mi[n - 9][CLOSE]);
    if ((double)hihi - lolo == 0) continue;
    float k_raw = (float)((((double)mi[n][CLOSE] - lolo) / ((double)hihi - lolo)) * 100.0);
    mi[n][K_PCT] = (float)(((double)old_k * 2.0 + k_raw) / 3.0);
    mi[n][PCT_R] = (float)((((double)hihi - mi[n][CLOSE]) / ((double)hihi - lolo)) * 100.0);
  }
}

// A record of `rows` days whose prices (in thirty-seconds) come from `bar`.
AnalData Market(int rows, const std::function<void(int d, float& high, float& low, float& close)>& bar) {
  AnalData record;
  for (int d = 0; d < rows; ++d) {
    float* row = record.Market_Info[d];
    row[col::date] = static_cast<float>(930101 + d);
    bar(d, row[col::high], row[col::low], row[col::close]);
    row[col::open] = row[col::close];
  }
  return record;
}

// Rising one step a day: high 2d + 2, low 2d, close 2d + 1.
AnalData Rising(int rows) {
  return Market(rows, [](int d, float& h, float& l, float& c) { h = 2.0f * d + 2, l = 2.0f * d, c = 2.0f * d + 1; });
}

// Computes the record and checks every cell, bit for bit, against the transcription.
AnalData Computed(AnalData record) {
  AnalData expected = record;
  ReferenceIndicators(expected.Market_Info);
  ComputeIndicators(record);
  for (int row = 0; row < kMatrixRows; ++row)
    for (int column = 0; column < kMatrixCols; ++column)
      EXPECT_EQ(std::memcmp(&record.Market_Info[row][column], &expected.Market_Info[row][column], sizeof(float)), 0)
          << "row " << row << " column " << column << ": " << record.Market_Info[row][column] << " instead of "
          << expected.Market_Info[row][column];
  return record;
}

TEST(Indicators, RisingMarketHasTheHandCheckedValues) {
  const AnalData record = Computed(Rising(25));
  for (int n = 18; n < 25; ++n) {
    const float* row = record.Market_Info[n];
    EXPECT_EQ(row[col::adx], 100.0f);
    EXPECT_EQ(row[col::rsi], 100.0f);
    EXPECT_EQ(row[col::ma4], 2.0f * n - 2);
    EXPECT_EQ(row[col::ma9], 2.0f * n - 7);
    EXPECT_EQ(row[col::ma18], 2.0f * n - 16);
    EXPECT_EQ(row[col::momentum], 18.0f);
    EXPECT_EQ(row[col::pct_r], 5.0f);  // close 1 below the 10-day high of a range of 20
    EXPECT_EQ(row[col::high_ave], 2.0f * n - 15);
    EXPECT_EQ(row[col::low_ave], 2.0f * n - 17);
    EXPECT_EQ(row[col::high_std], static_cast<float>(std::sqrt(114.0)));  // 18 values 2 apart
    EXPECT_EQ(row[col::low_std], static_cast<float>(std::sqrt(114.0)));
    EXPECT_NEAR(row[col::ave_pdi], 2.0 / 3.0, 1e-6);
    EXPECT_EQ(row[col::ave_ndi], 0.0f);
  }
  // Every day moves up 2 over a true range of 3.
  for (int d = 1; d < 25; ++d) EXPECT_EQ(record.Market_Info[d][col::pdi], static_cast<float>(2.0 / 3.0)) << d;
  EXPECT_EQ(record.Market_Info[0][col::pdi], 0.0f);
  // A raw %K of 95 smoothed from 0 in the first indicator row.
  const float k18 = static_cast<float>(95.0 / 3.0);
  EXPECT_EQ(record.Market_Info[18][col::k_pct], k18);
  EXPECT_EQ(record.Market_Info[19][col::k_pct], static_cast<float>((2.0 * k18 + 95.0) / 3.0));
  // The marker row and the warm-up rows keep their indicators at 0.
  for (int column : {col::adx, col::rsi, col::ma4, col::k_pct}) {
    EXPECT_EQ(record.Market_Info[17][column], 0.0f);
    EXPECT_EQ(record.Market_Info[25][column], 0.0f);
  }
}

TEST(Indicators, FallingMarketHasANegativeIndex) {
  const AnalData record =
      Computed(Market(30, [](int d, float& h, float& l, float& c) { h = 200.0f - 2 * d, l = h - 2, c = h - 1; }));
  EXPECT_EQ(record.Market_Info[29][col::adx], -100.0f);
  EXPECT_EQ(record.Market_Info[29][col::rsi], 0.0f);
}

TEST(Indicators, AlternatingMovesGiveEqualAveragesAndAZeroIndex) {
  const AnalData record = Computed(
      Market(40, [](int d, float& h, float& l, float& c) { h = d % 2 ? 11.0f : 10.0f, l = h - 2, c = h - 1; }));
  for (int n = 18; n < 40; ++n) {
    EXPECT_EQ(record.Market_Info[n][col::ave_pdi], record.Market_Info[n][col::ave_ndi]);
    EXPECT_EQ(record.Market_Info[n][col::adx], 0.0f);
    EXPECT_EQ(record.Market_Info[n][col::rsi], 50.0f);
  }
}

TEST(Indicators, NineteenRowsGiveOneIndicatorRow) {
  const AnalData record = Computed(Rising(19));
  EXPECT_EQ(record.Market_Info[18][col::k_pct], static_cast<float>(95.0 / 3.0));  // k_raw / 3
  EXPECT_EQ(record.Market_Info[18][col::pdi], static_cast<float>(2.0 / 3.0));
  // Eighteen rows give none, not even pdi.
  const AnalData short18 = Computed(Rising(18));
  for (int row = 0; row < kMatrixRows; ++row)
    for (int column : {col::pdi, col::ndi, col::adx, col::high_std}) EXPECT_EQ(short18.Market_Info[row][column], 0.0f);
}

TEST(Indicators, DirectionalMovementOfSpecialDays) {
  AnalData record = Rising(19);
  float(*m)[kMatrixCols] = record.Market_Info;
  // Day 10: an outside day, one higher and one lower: equal movements keep the plus movement.
  m[10][col::high] = m[9][col::high] + 1, m[10][col::low] = m[9][col::low] - 1, m[10][col::close] = m[9][col::close];
  // Day 12: an inside day: no movement either way.
  m[12][col::high] = m[11][col::high] - 0.5f, m[12][col::low] = m[11][col::low] + 0.5f;
  const AnalData done = Computed(record);
  EXPECT_EQ(done.Market_Info[10][col::pdi], static_cast<float>(1.0 / 4.0));  // true range 4
  EXPECT_EQ(done.Market_Info[10][col::ndi], 0.0f);
  EXPECT_EQ(done.Market_Info[12][col::pdi], 0.0f);
  EXPECT_EQ(done.Market_Info[12][col::ndi], 0.0f);
}

TEST(Indicators, CloseAtTheTenDayHighOrLow) {
  AnalData atHigh = Rising(19);
  atHigh.Market_Info[18][col::close] = atHigh.Market_Info[18][col::high];
  const AnalData high = Computed(atHigh);
  EXPECT_EQ(high.Market_Info[18][col::pct_r], 0.0f);
  EXPECT_EQ(high.Market_Info[18][col::k_pct], static_cast<float>(100.0 / 3.0));

  AnalData atLow = Rising(19);
  atLow.Market_Info[18][col::close] = atLow.Market_Info[9][col::low];  // the lowest low of the 10 days
  const AnalData low = Computed(atLow);
  EXPECT_EQ(low.Market_Info[18][col::pct_r], 100.0f);
  EXPECT_EQ(low.Market_Info[18][col::k_pct], 0.0f);
}

TEST(Indicators, RowsWithoutAChangeOrARangeKeepTheirOutputsAtZero) {
  // Closes flat on rows 0 to 19, rising from row 20: rows 18 and 19 stop after the index.
  AnalData flat = Computed(
      Market(23, [](int d, float& h, float& l, float& c) { c = d < 20 ? 10.0f : 10.0f + d, h = c + 1, l = c - 1; }));
  for (int n : {18, 19}) {
    EXPECT_EQ(flat.Market_Info[n][col::high_ave], 11.0f);
    for (int column : {col::rsi, col::ma4, col::ma9, col::ma18, col::momentum, col::k_pct, col::pct_r})
      EXPECT_EQ(flat.Market_Info[n][column], 0.0f) << n << " " << column;
  }
  EXPECT_GT(flat.Market_Info[20][col::rsi], 0.0f);
  EXPECT_GT(flat.Market_Info[20][col::k_pct], 0.0f);

  // Rows 9 to 18 all one price: no true range (pdi = ndi = 0), no 10-day range (k_pct and
  // pct_r 0, the rest set); and with no directional movement at all, the index is 0.
  const AnalData still = Computed(Market(19, [](int d, float& h, float& l, float& c) {
    c = d < 9 ? 10.0f + (d % 3) : 10.0f, h = d < 9 ? 13.0f : 10.0f, l = d < 9 ? 8.0f : 10.0f;
  }));
  const float* row = still.Market_Info[18];
  EXPECT_EQ(still.Market_Info[12][col::pdi], 0.0f);
  EXPECT_EQ(still.Market_Info[12][col::ndi], 0.0f);
  EXPECT_GT(row[col::rsi], 0.0f);
  EXPECT_EQ(row[col::ma4], 10.0f);
  EXPECT_EQ(row[col::k_pct], 0.0f);
  EXPECT_EQ(row[col::pct_r], 0.0f);
  EXPECT_EQ(row[col::adx], 0.0f);
}

TEST(Indicators, AreBitIdenticalWhenRunAgain) {
  test::TempDir dir;
  test::WriteFile(dir / "S.DAT", test::SyntheticMarket(80, 930101, 100.0, 7));
  test::LoadedMarkets loaded(dir.path(), {"S.DAT"});
  const ProgramState& state = loaded.state;
  ASSERT_NE(state.HeadFile, nullptr);
  const AnalData first = Computed(*state.HeadFile);
  AnalData again = first;
  ComputeIndicators(again);
  EXPECT_EQ(std::memcmp(first.Market_Info, again.Market_Info, sizeof first.Market_Info), 0);
}

TEST(Indicators, MatchTheTranscriptionOnRandomMarketsFullOfTies) {
  // Prices from a handful of values: equal movements, inside days, zero ranges, flat closes,
  // equal highs and lows, and lengths from no row to 60.
  std::mt19937 random(1222);
  for (int round = 0; round < 300; ++round) {
    const int rows = static_cast<int>(random() % 61);
    const float step = round % 2 ? 1.0f : 0.37f;
    const AnalData done = Computed(Market(rows, [&](int, float& h, float& l, float& c) {
      h = step * static_cast<float>(8 + random() % 4), l = step * static_cast<float>(7 + random() % 3);
      c = step * static_cast<float>(7 + random() % 5);
    }));
    if (testing::Test::HasFailure()) FAIL() << "round " << round;
  }
}

// Through the loader: a rise of 1.5 in the file's unit over nine days is a momentum of 48.
TEST(Indicators, MomentumIsInThirtySeconds) {
  test::TempDir dir;
  std::string content;
  for (int i = 1; i <= 48; ++i) content += std::to_string(i) + (i == 48 ? " 10 12 9 11.5\n" : " 10 12 9 10\n");
  test::WriteFile(dir / "M.DAT", content);
  test::LoadedMarkets loaded(dir.path(), {"M.DAT"});
  ProgramState& state = loaded.state;
  ComputeIndicators(state);
  ASSERT_NE(state.HeadFile, nullptr);
  EXPECT_EQ(state.HeadFile->Market_Info[47][col::momentum], 48.0f);
  EXPECT_EQ(state.HeadFile->Market_Info[46][col::momentum], 0.0f);  // flat closes: row skipped
}

TEST(Indicators, MatchTheTranscriptionOnTheRealMarkets) {
  ASSERT_TRUE(test::RealMarketsPresent());
  test::LoadedMarkets loaded(test::MarketsDir(), test::kRealMarkets);
  ProgramState& state = loaded.state;
  int records = 0;
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next, ++records) {
    SCOPED_TRACE(record->name);
    EXPECT_EQ(DataRows(*record), 60);
    Computed(*record);
  }
  EXPECT_EQ(records, 4);
}

// PreProcess Data computes each market's indicators as its file comes in: the same records,
// problems and cursors as the loading followed by the indicators, one file after the other and
// with the files read ahead by workers.
TEST(Indicators, ComputedWhileTheFilesLoadAsAfterTheLoading) {
  test::TempDir dir;
  std::vector<std::string> files;
  for (int m = 0; m < 40; ++m) {
    files.push_back("W" + std::to_string(m) + ".DAT");
    if (m % 7 != 3) test::WriteFile(dir / files.back(), test::SyntheticMarket(30 + 9 * m, 930101, 50.0 + m, m));
  }
  auto load = [&](bool during, MarketLoadWay way, unsigned threads) {
    test::ScopedCwd back(test::Cwd());
    ProgramState state;
    state.paths.dataDir = dir.path();
    SetMarketList(state, files);
    Problems problems;
    if (during) {
      problems = LoadMarketsWithIndicators(state, way, threads);
    } else {
      problems = LoadMarketFiles(state, way, threads);
      ComputeIndicators(state);
    }
    EXPECT_EQ(state.CurrFile, nullptr);
    std::vector<std::string> result;
    for (const Problem& problem : problems) result.push_back(problem.file + ": " + ProblemText(problem));
    for (const AnalData* r = state.HeadFile; r != nullptr; r = r->next)
      result.push_back(r->name + std::string(reinterpret_cast<const char*>(r->Market_Info), sizeof r->Market_Info));
    return result;
  };
  const std::vector<std::string> after = load(false, MarketLoadWay::Plain, 1);
  EXPECT_EQ(after.size(), 8u + 32u);  // 8 problems (6 files missing, 2 too short), 32 records
  for (const unsigned threads : {1u, 3u}) {
    EXPECT_EQ(load(true, MarketLoadWay::Fast, threads), after) << threads << " threads";
    EXPECT_EQ(load(true, MarketLoadWay::Plain, threads), after) << threads << " threads";
  }
}

}  // namespace

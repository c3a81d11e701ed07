/*
 * Computes two significance tests for forecasts and the distribution functions behind their p
 * values. DieboldMariano goes through StudentT and the incomplete beta function, PesaranTimmermann
 * through StandardNormal. Both begin with a default result whose p is 1 and return it early when
 * there are no values or no positive variance, which also keeps zero out of the divisions.
 */
#include "reports/ForecastTests.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The continued fraction of the regularized incomplete beta function (Lentz's method).
double BetaFraction(double a, double b, double x) {
  // Stands in for a denominator that comes out near zero, so that the reciprocals and quotients
  // below stay finite.
  constexpr double kTiny = 1e-300;
  double c = 1.0, d = 1.0 - (a + b) * x / (a + 1.0);
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1.0 / d;
  double h = d;
  // Each pass applies two terms of the fraction, and the loop ends once the second changes the
  // product by less than 1e-14 relative, or after 300 passes with the value reached.
  for (int m = 1; m <= 300; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    h *= d * c;
    aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 1e-14) break;
  }
  return h;
}

double IncompleteBeta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double front =
      std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log(1.0 - x));
  // The fraction converges quickly below this bound; above it the symmetry I(x; a, b) = 1 - I(1 -
  // x; b, a) is used. For 10 degrees of freedom and t = 1, a = 5, b = 0.5 and x = 0.909 exceeds
  // 0.8, so the second form applies.
  if (x < (a + 1.0) / (a + b + 2.0)) return front * BetaFraction(a, b, x) / a;
  return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

}  // namespace

double StandardNormal(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

double StudentT(double t, double df) {
  // Written as a negation so that a NaN df takes the normal distribution too.
  if (!(df > 0)) return StandardNormal(t);
  // The tail beyond |t| on one side; t = 0 gives x = 1 and a tail of 0.5.
  const double tail = 0.5 * IncompleteBeta(df / 2.0, 0.5, df / (df + t * t));
  return t > 0 ? 1.0 - tail : tail;
}

ForecastTest DieboldMariano(const std::vector<DatedValue>& differences) {
  return DieboldMariano([&](const DatedValueVisit& visit) {
    for (const DatedValue& d : differences) visit(d);
  });
}

// The first pass finds the mean and the largest day, which sizes the table; the second sums
// deviations into it. `each` must therefore repeat the same days, as a later one would fall
// outside the table.
ForecastTest DieboldMariano(const std::function<void(const DatedValueVisit& visit)>& each) {
  ForecastTest test;
  double sum = 0;
  std::uint32_t lastDay = 0;
  each([&](const DatedValue& d) { sum += d.value, ++test.days, lastDay = std::max(lastDay, d.day); });
  if (test.days == 0) return test;
  test.mean = sum / static_cast<double>(test.days);
  // The deviations summed per calendar day, the day being the unit of independence; over
  // millions of days of thousands of markets, in a table by day rather than a tree.
  std::vector<double> byDay(static_cast<std::size_t>(lastDay) + 1, 0.0);
  // Tells a day whose deviations cancel to zero, which still counts, from a day without values.
  std::vector<bool> seen(byDay.size(), false);
  each([&](const DatedValue& d) { byDay[d.day] += d.value - test.mean, seen[d.day] = true; });
  double days = 0, variance = 0;
  for (std::size_t day = 0; day < byDay.size(); ++day) {
    if (!seen[day]) continue;
    ++days;
    variance += byDay[day] * byDay[day];
  }
  const double n = static_cast<double>(test.days);
  const double standardError = std::sqrt(variance) / n;
  if (days < 2 || !(standardError > 0)) return test;
  // Values 1 and 3 on two days: mean 2, variance 2, standard error 0.707, statistic 2.83 * 0.707 =
  // 2, and p about 0.30 with one degree of freedom.
  test.statistic = test.mean / standardError * std::sqrt((days - 1.0) / days);
  test.p = 2.0 * (1.0 - StudentT(std::fabs(test.statistic), days - 1.0));
  return test;
}

ForecastTest PesaranTimmermann(const std::vector<SignForecasts>& markets) {
  ForecastTest test;
  double excess = 0, variance = 0;
  for (const SignForecasts& m : markets) {
    // actualUp is read at the same indexes, so it must be at least as long as forecastUp.
    const std::size_t count = m.forecastUp.size();
    if (count == 0) continue;
    const double n = static_cast<double>(count);
    double hits = 0, up = 0, said = 0;
    for (std::size_t i = 0; i < count; ++i) {
      hits += m.forecastUp[i] == m.actualUp[i] ? 1 : 0;
      up += m.actualUp[i] ? 1 : 0;
      said += m.forecastUp[i] ? 1 : 0;
    }
    const double p = hits / n, py = up / n, px = said / n;
    const double chance = py * px + (1 - py) * (1 - px);
    const double vp = chance * (1 - chance) / n;
    const double vChance = (2 * py - 1) * (2 * py - 1) * px * (1 - px) / n +
                           (2 * px - 1) * (2 * px - 1) * py * (1 - py) / n +
                           4 * py * px * (1 - py) * (1 - px) / (n * n);
    test.days += count;
    excess += n * (p - chance);
    // Weighted by n squared because the excess is counted in hits, not as a rate. With px = 1 the
    // two variances are equal, so a constant forecast adds nothing; the max stops a negative
    // difference from reducing the other markets' sum.
    variance += n * n * std::max(vp - vChance, 0.0);
  }
  if (test.days == 0) return test;
  test.mean = excess / static_cast<double>(test.days);
  if (!(variance > 0)) return test;
  test.statistic = excess / std::sqrt(variance);
  test.p = 1.0 - StandardNormal(test.statistic);
  return test;
}

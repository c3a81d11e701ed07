#pragma once
// Tests of a forecast against plain rules: Diebold and Mariano's test of equal accuracy with the
// small-sample correction of Harvey, Leybourne and Newbold, and Pesaran and Timmermann's test of
// a sign forecast against chance. Values come grouped by calendar day, so that several markets'
// values of the same day count as one observation of their sum (their dependence on that day
// is kept) and a pooled test needs no assumption of independent markets.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct ForecastTest {
  std::size_t days = 0;  // values tested
  double mean = 0;       // the mean difference (Diebold-Mariano) or hit rate above chance (Pesaran-Timmermann)
  double statistic = 0;
  double p = 1;  // two-sided for Diebold-Mariano, one-sided (better than chance) for Pesaran-Timmermann
};

struct DatedValue {
  std::uint32_t day;  // the calendar day
  double value;
};

// Diebold-Mariano on the loss differences of a one-step forecast (the forecast's loss minus the
// rule's): the mean difference over its standard error taken from the calendar days' sums,
// times sqrt((n - 1) / n) and read against Student's t with n - 1 degrees of freedom, n the
// calendar days. A negative mean: the forecast's loss is the smaller.
ForecastTest DieboldMariano(const std::vector<DatedValue>& differences);

// The same on differences that are made, not held: `each(visit)` calls `visit` with every
// difference in the same order each time it is called (twice).
using DatedValueVisit = std::function<void(const DatedValue& difference)>;
ForecastTest DieboldMariano(const std::function<void(const DatedValueVisit& visit)>& each);

// One market's sign forecasts: per day whether the forecast said up and whether it went up.
struct SignForecasts {
  std::vector<bool> forecastUp, actualUp;
};

// Pesaran-Timmermann, for one market or stratified over several: the hits above those expected
// were forecast and outcome independent with the same shares up, over the standard error of that
// excess, summed over the markets. A forecast that never changes (up every day) has no test: p 1.
ForecastTest PesaranTimmermann(const std::vector<SignForecasts>& markets);

// Student's t distribution function, and the standard normal one.
double StudentT(double t, double degreesOfFreedom);
double StandardNormal(double z);

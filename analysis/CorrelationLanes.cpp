#include "analysis/CorrelationLanes.h"

#include <cmath>

#include "analysis/CorrelationSums.h"
#include "base/VectorPaths.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define ORVANT_X86_LANES 1
#endif

namespace {

#if defined(ORVANT_X86_LANES)

// The helpers of the four-lane kernel are compiled for AVX2 and inlined into it, so that the
// sums stay in registers.
#define ORVANT_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

// Of the five sums of a step, two add a single to a single: x to xtot, y to ytot. Their sum in
// double, rounded to a single, is the single addition's result (a double has more than twice a
// single's 24 bits plus two, so the first rounding never changes the second), and the lanes
// add them as singles. The other three add an exact double product to the sum; their rounding
// to a single is done on the bits of the double (RoundToSingle4). A day that does not match
// adds 0 to each of a lane's sums: its y is 0 in the calendar and its x is masked to 0 (x is
// finite, so x times 0 is 0 too), and adding 0 leaves each sum as it is, since none is ever -0:
// it starts at +0, an exact cancellation gives +0, and within LanesFit no rounding underflows.

// The rounding of a double to a single in every lane, done on its bits: the 29 bits below a
// single's mantissa are rounded off, to nearest, ties to even, and a carry out of the mantissa
// steps the exponent up. The result is exactly the single that a conversion gives, held as a
// double, for every value that is 0 or lies in the normal range of a single, which LanesFit
// guarantees for every sum (see there). The conversion instructions are several times as slow
// and would bound the whole computation.
constexpr int kDroppedBits = 29;
constexpr std::int64_t kBelowHalf = (std::int64_t{1} << (kDroppedBits - 1)) - 1;  // rounds up past half
constexpr std::int64_t kKeptBits = ~((std::int64_t{1} << kDroppedBits) - 1);

ORVANT_AVX2_INLINE __m256d RoundToSingle4(__m256d sum) {
  const __m256i bits = _mm256_castpd_si256(sum);
  const __m256i odd = _mm256_and_si256(_mm256_srli_epi64(bits, kDroppedBits), _mm256_set1_epi64x(1));
  const __m256i up = _mm256_add_epi64(_mm256_add_epi64(bits, _mm256_set1_epi64x(kBelowHalf)), odd);
  return _mm256_castsi256_pd(_mm256_and_si256(up, _mm256_set1_epi64x(kKeptBits)));
}

ORVANT_AVX2_INLINE __m256d AddProduct4(__m256d sum, __m256d term) { return RoundToSingle4(_mm256_add_pd(term, sum)); }

ORVANT_AVX2_INLINE __m256d Absolute4(__m256d v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }

// The sums of one group of four pairs: xtot and ytot as singles, the others as the doubles of
// singles.
struct Sums4 {
  __m128 xtot, ytot;
  __m256d xtot2, ytot2, xytot;
  __m128i matched;
};

ORVANT_AVX2_INLINE Sums4 NoSums4() {
  const __m256d zero = _mm256_setzero_pd();
  return Sums4{_mm_setzero_ps(), _mm_setzero_ps(), zero, zero, zero, _mm_setzero_si128()};
}

// One day of the earlier market (x, its square x2) against the four later markets' cell of its
// date.
ORVANT_AVX2_INLINE void Step4(Sums4& s, const CalendarCell& cell, __m128 xSingle, __m256d x, __m256d x2) {
  const __m128i presentBits = _mm_load_si128(reinterpret_cast<const __m128i*>(cell.present));
  const __m256d present = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(presentBits));
  const __m128 ySingle = _mm_load_ps(cell.value);
  const __m256d y = _mm256_cvtps_pd(ySingle);
  s.ytot = _mm_add_ps(ySingle, s.ytot);
  s.ytot2 = AddProduct4(s.ytot2, _mm256_mul_pd(y, y));
  s.xtot = _mm_add_ps(_mm_and_ps(xSingle, _mm_castsi128_ps(presentBits)), s.xtot);
  s.xtot2 = AddProduct4(s.xtot2, _mm256_and_pd(x2, present));
  s.xytot = AddProduct4(s.xytot, _mm256_mul_pd(x, y));
  s.matched = _mm_sub_epi32(s.matched, presentBits);
}

// PercentCorrelation in four lanes: the same operations in the same order.
ORVANT_AVX2_INLINE void Percent4(const Sums4& s, float* out) {
  const __m256d m = _mm256_cvtepi32_pd(s.matched);
  const __m256d xtot = _mm256_cvtps_pd(s.xtot), ytot = _mm256_cvtps_pd(s.ytot);
  const __m256d numerator = _mm256_sub_pd(_mm256_mul_pd(m, s.xytot), _mm256_mul_pd(xtot, ytot));
  const __m256d xSpread = Absolute4(_mm256_sub_pd(_mm256_mul_pd(m, s.xtot2), _mm256_mul_pd(xtot, xtot)));
  const __m256d ySpread = Absolute4(_mm256_sub_pd(_mm256_mul_pd(m, s.ytot2), _mm256_mul_pd(ytot, ytot)));
  const __m256d denominator = _mm256_mul_pd(_mm256_sqrt_pd(xSpread), _mm256_sqrt_pd(ySpread));
  const __m256d r = _mm256_div_pd(numerator, denominator);
  const __m256d percent = _mm256_mul_pd(_mm256_mul_pd(r, r), _mm256_set1_pd(100.0));
  const __m256d undefined = _mm256_cmp_pd(denominator, _mm256_setzero_pd(), _CMP_EQ_OQ);
  _mm_storeu_ps(out, _mm256_cvtpd_ps(_mm256_andnot_pd(undefined, percent)));
}

// Two groups at once: their steps are independent chains, so that one group's roundings wait
// while the other's proceed.
__attribute__((target("avx2"))) void Groups4(const LaneSteps& a, const LaneCalendar& calendar, int first, int last,
                                             float* out) {
  int g = first;
  for (; g + 2 <= last; g += 2, out += 8) {
    const CalendarCell* cells0 = calendar.Group(g);
    const CalendarCell* cells1 = calendar.Group(g + 1);
    Sums4 s0 = NoSums4(), s1 = NoSums4();
    for (int step = 0; step < a.count; ++step) {
      const __m128 xSingle = _mm_set1_ps(static_cast<float>(a.x[step]));
      const __m256d x = _mm256_set1_pd(a.x[step]), x2 = _mm256_set1_pd(a.x2[step]);
      Step4(s0, cells0[a.date[step]], xSingle, x, x2);
      Step4(s1, cells1[a.date[step]], xSingle, x, x2);
    }
    Percent4(s0, out);
    Percent4(s1, out + 4);
  }
  if (g < last) {
    const CalendarCell* cells = calendar.Group(g);
    Sums4 s = NoSums4();
    for (int step = 0; step < a.count; ++step)
      Step4(s, cells[a.date[step]], _mm_set1_ps(static_cast<float>(a.x[step])), _mm256_set1_pd(a.x[step]),
            _mm256_set1_pd(a.x2[step]));
    Percent4(s, out);
  }
}

// The baseline: the same four lanes, the products in two halves of two double lanes, rounded
// as RoundToSingle4 rounds.
inline __m128d RoundToSingle2(__m128d sum) {
  const __m128i bits = _mm_castpd_si128(sum);
  const __m128i odd = _mm_and_si128(_mm_srli_epi64(bits, kDroppedBits), _mm_set1_epi64x(1));
  const __m128i up = _mm_add_epi64(_mm_add_epi64(bits, _mm_set1_epi64x(kBelowHalf)), odd);
  return _mm_castsi128_pd(_mm_and_si128(up, _mm_set1_epi64x(kKeptBits)));
}

inline __m128d AddProduct2(__m128d sum, __m128d term) { return RoundToSingle2(_mm_add_pd(term, sum)); }

struct Products2 {
  __m128d xtot2, ytot2, xytot;
};

void Groups2(const LaneSteps& a, const LaneCalendar& calendar, int first, int last, float* out) {
  for (int g = first; g < last; ++g, out += 4) {
    const CalendarCell* cells = calendar.Group(g);
    __m128 xtot = _mm_setzero_ps(), ytot = _mm_setzero_ps();
    Products2 halves[2];
    for (Products2& h : halves) h.xtot2 = h.ytot2 = h.xytot = _mm_setzero_pd();
    __m128i matched = _mm_setzero_si128();
    for (int step = 0; step < a.count; ++step) {
      const CalendarCell& cell = cells[a.date[step]];
      const __m128i presentBits = _mm_load_si128(reinterpret_cast<const __m128i*>(cell.present));
      const __m128d x = _mm_set1_pd(a.x[step]), x2 = _mm_set1_pd(a.x2[step]);
      const __m128 ySingle = _mm_load_ps(cell.value);
      ytot = _mm_add_ps(ySingle, ytot);
      xtot = _mm_add_ps(_mm_and_ps(_mm_set1_ps(static_cast<float>(a.x[step])), _mm_castsi128_ps(presentBits)), xtot);
      const __m128d ys[2] = {_mm_cvtps_pd(ySingle), _mm_cvtps_pd(_mm_movehl_ps(ySingle, ySingle))};
      // Each lane's mask widened to 64 bits: lanes 0, 1 and lanes 2, 3.
      const __m128d presents[2] = {_mm_castsi128_pd(_mm_unpacklo_epi32(presentBits, presentBits)),
                                   _mm_castsi128_pd(_mm_unpackhi_epi32(presentBits, presentBits))};
      for (int h = 0; h < 2; ++h) {
        Products2& p = halves[h];
        const __m128d y = ys[h];
        p.ytot2 = AddProduct2(p.ytot2, _mm_mul_pd(y, y));
        p.xtot2 = AddProduct2(p.xtot2, _mm_and_pd(x2, presents[h]));
        p.xytot = AddProduct2(p.xytot, _mm_mul_pd(x, y));
      }
      matched = _mm_sub_epi32(matched, presentBits);
    }
    float singles[2][4];
    double products[3][4];
    _mm_storeu_ps(singles[0], xtot);
    _mm_storeu_ps(singles[1], ytot);
    for (int h = 0; h < 2; ++h) {
      _mm_storeu_pd(products[0] + 2 * h, halves[h].xtot2);
      _mm_storeu_pd(products[1] + 2 * h, halves[h].ytot2);
      _mm_storeu_pd(products[2] + 2 * h, halves[h].xytot);
    }
    std::int32_t m[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m), matched);
    for (int lane = 0; lane < 4; ++lane) {
      PairSums sums;
      sums.xtot = singles[0][lane];
      sums.ytot = singles[1][lane];
      sums.xtot2 = static_cast<float>(products[0][lane]);
      sums.ytot2 = static_cast<float>(products[1][lane]);
      sums.xytot = static_cast<float>(products[2][lane]);
      sums.m = m[lane];
      out[lane] = PercentCorrelation(sums);
    }
  }
}

#else

// Without x86 vector registers: the four lanes one after the other, on the same calendar.
void Groups2(const LaneSteps& a, const LaneCalendar& calendar, int first, int last, float* out) {
  for (int g = first; g < last; ++g, out += 4) {
    const CalendarCell* cells = calendar.Group(g);
    for (int lane = 0; lane < 4; ++lane) {
      PairSums sums;
      for (int s = 0; s < a.count; ++s) {
        const CalendarCell& cell = cells[a.date[s]];
        if (cell.present[lane] == 0) continue;
        const double y = cell.value[lane];
        sums.ytot = AddRounded(sums.ytot, y);
        sums.ytot2 = AddRounded(sums.ytot2, y * y);
        sums.xtot = AddRounded(sums.xtot, a.x[s]);
        sums.xtot2 = AddRounded(sums.xtot2, a.x2[s]);
        sums.xytot = AddRounded(sums.xytot, a.x[s] * y);
        ++sums.m;
      }
      out[lane] = PercentCorrelation(sums);
    }
  }
}

#endif

}  // namespace

PairLanes WidestLanes() {
#if defined(ORVANT_X86_LANES)
  return WideVectors() ? PairLanes::Widest : PairLanes::Baseline;
#else
  return PairLanes::Baseline;
#endif
}

bool LanesFit(float value) {
  // A value of 2^-40 or more is a whole multiple of 2^-63, so every product of two values, every
  // square and every sum of them is a whole multiple of 2^-126: when it is not 0 it lies at or
  // above the least normal single. Values of at most 2^60 keep 34 sums of products below 2^127,
  // so no rounding can overflow a single.
  const float magnitude = std::fabs(value);
  return value == 0.0f || (magnitude >= 0x1p-40f && magnitude <= 0x1p60f);
}

void CorrelateGroups(const LaneSteps& a, const LaneCalendar& calendar, int first, int last, float* out,
                     PairLanes lanes) {
#if defined(ORVANT_X86_LANES)
  if (lanes == PairLanes::Widest && WidestLanes() == PairLanes::Widest) return Groups4(a, calendar, first, last, out);
#endif
  Groups2(a, calendar, first, last, out);
}

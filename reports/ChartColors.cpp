/*
 * Maps each chart ink to a light and a dark colour through one constant table, which ChartColor
 * indexes with the enum value. The table's order is therefore tied to ChartInk's order, and an ink
 * added or moved in one must be added or moved in the other.
 */
#include "reports/ChartColors.h"

#include <array>

namespace {

// Okabe-Ito: orange, sky blue, bluish green, yellow, blue, vermillion, reddish purple.
constexpr Color kOrange{230, 159, 0};
// The darker and lighter partners are used in pairs below: blue on light and sky blue on dark,
// vermillion on light and orange on dark.
constexpr Color kSkyBlue{86, 180, 233};
constexpr Color kGreen{0, 158, 115};
constexpr Color kYellow{240, 228, 66};
constexpr Color kBlue{0, 114, 178};
constexpr Color kVermillion{213, 94, 0};
constexpr Color kPurple{204, 121, 167};

// Keeps the red, green and blue of a named colour and replaces its alpha, so that a band can let
// what lies under it show through.
constexpr Color WithAlpha(Color color, std::uint8_t alpha) { return {color.r, color.g, color.b, alpha}; }

struct InkPair {
  Color light;
  Color dark;
};

// Count stands last in ChartInk, so its value is the number of inks before it. A table with too
// many rows fails to compile, but one with too few is filled up with zero-initialised pairs
// without an error.
constexpr std::size_t kInks = static_cast<std::size_t>(ChartInk::Count);

// By ChartInk, in its order.
constexpr std::array<InkPair, kInks> kTable{{
    {{255, 255, 255}, {30, 30, 34}},                         // Background
    {{20, 20, 20}, {225, 225, 225}},                         // Text
    {{225, 225, 225}, {62, 62, 68}},                         // Grid
    {{120, 120, 120}, {140, 140, 150}},                      // Frame
    {kBlue, kSkyBlue},                                       // Rising
    {kVermillion, kOrange},                                  // Falling
    {kBlue, kSkyBlue},                                       // CloseLine
    {kOrange, kOrange},                                      // Ma4
    {kGreen, kGreen},                                        // Ma9
    {kPurple, kPurple},                                      // Ma18
    {{0, 0, 0}, kYellow},                                    // NeuralPrice
    {{128, 128, 128}, {160, 160, 160}},                      // Stop
    {kPurple, kPurple},                                      // Compare
    {WithAlpha(kBlue, 150), WithAlpha(kSkyBlue, 150)},       // TrendUp
    {WithAlpha(kVermillion, 150), WithAlpha(kOrange, 150)},  // TrendDown
    {{190, 190, 190, 150}, {110, 110, 110, 150}},            // TrendSideways
    {{90, 90, 90, 200}, {200, 200, 200, 200}},               // Crosshair
    {{255, 255, 255, 225}, {30, 30, 34, 225}},               // ReadoutBack
    {kYellow, WithAlpha(kYellow, 200)},                      // InSample
    {kBlue, kSkyBlue},                                       // Rsi
    {kGreen, kGreen},                                        // PctK
    {kPurple, kPurple},                                      // PctR
    {{0, 0, 0}, {235, 235, 235}},                            // Adx
    {kBlue, kSkyBlue},                                       // Pdi
    {kVermillion, kOrange},                                  // Ndi
    {kOrange, kOrange},                                      // Momentum
    {kGreen, kYellow},                                       // NeuralIndex
    {{170, 170, 170}, {100, 100, 108}},                      // Level
}};

}  // namespace

Color ChartColor(ChartTheme theme, ChartInk ink) {
  // The index is not checked: `ink` must be a real ink, since Count would read one past the end.
  const InkPair& pair = kTable[static_cast<std::size_t>(ink)];
  return theme == ChartTheme::Light ? pair.light : pair.dark;
}

#pragma once
// The one colour table of the chart: every ink it paints with, for a light and a dark palette.
// The series take the Okabe-Ito colours, which readers with the common colour-vision
// deficiencies can tell apart; rising and falling candles differ in fill (hollow or solid) as
// well as in colour, so that no reading rests on colour alone.
#include <cstddef>

#include "platform/Surface.h"

enum class ChartTheme { Light, Dark };

enum class ChartInk : std::size_t {
  Background,
  Text,
  Grid,
  Frame,
  Rising,   // candles and bars that close at or above their open
  Falling,  // candles and bars that close below their open
  CloseLine,
  Ma4,
  Ma9,
  Ma18,
  NeuralPrice,
  Stop,
  Compare,
  TrendUp,
  TrendDown,
  TrendSideways,
  Crosshair,
  ReadoutBack,
  InSample,  // the band under the days of a network's training range
  Rsi,
  PctK,
  PctR,
  Adx,
  Pdi,
  Ndi,
  Momentum,
  NeuralIndex,
  Level,  // the reference levels of a pane (30 and 70, 20 and 80, zero)
  Count,
};

// The colour of `ink` in `theme`.
Color ChartColor(ChartTheme theme, ChartInk ink);

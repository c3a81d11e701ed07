/*
 * Turns the result of one training into the lines printed for a market. It computes only the error
 * ratio and the direction share; the other figures are taken from the training as they are.
 */
#include "app/cli/TrainingReport.h"

#include "base/CNumbers.h"

std::string TrainingSummary(const std::string& fileName, const MarketTraining& training) {
  const TestFigures& f = training.figures;
  std::string text =
      FormatC("%s: %zu samples (%zu train, %zu validation, %zu test); %d epochs, kept epoch %d\n", fileName.c_str(),
              f.samples, f.split.train, f.split.validation, f.split.test, training.run.epochs, training.run.bestEpoch);
  if (const std::string leftOut = LeftOutText(training.leftOut); !leftOut.empty()) text += "  " + leftOut + "\n";
  // Guards the division. With errors of 0.45 for the network and 0.5 for no change the ratio is
  // 0.900; a ratio of exactly 1 counts as not better.
  if (f.rmseNaive > 0) {
    const double ratio = f.rmseNetwork / f.rmseNaive;
    const char* verdict = ratio < 1.0 ? "network better than no change" : "network not better than no change";
    text += FormatC("  test RMSE of the next day's mid-price move: network %.6g, no change %.6g (ratio %.3f, %s)\n",
                    f.rmseNetwork, f.rmseNaive, ratio, verdict);
  } else {
    // "No change" is exact where the price never moved: there is nothing to beat.
    text += FormatC(
        "  test RMSE of the next day's mid-price move: network %.6g, no change 0 (the mid price never moved on the "
        "test days: no ratio)\n",
        f.rmseNetwork);
  }
  text += FormatC("  for comparison, \"the next mid is today's close\": %.6g\n", f.rmseClose);
  // With no day that moved the share is set to 0 instead of dividing by zero; 33 right of 60 gives
  // 55.0%.
  const double share = f.directionDays > 0 ? 100.0 * static_cast<double>(f.directionRight) / f.directionDays : 0.0;
  text += FormatC("  direction right on %zu of %zu test days whose mid price moved (%.1f%%)\n", f.directionRight,
                  f.directionDays, share);
  text += "  network file " + training.netFile + "\n";
  return text;
}

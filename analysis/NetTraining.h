#pragma once
// Training the network of a market: the samples that the program's own loader and indicators
// give for each day of the market file, the scaling that the evaluation applies, the fixed
// 9-10-1 network with its threshold inputs and the program's transfer function, trained by
// backpropagation, written as the market's network file and judged as the program reads it back.
//
// The samples are split in time order: the first 70% train the network, the next 15% decide
// when training stops, the last 15% serve only the figures reported. Everything is fixed by the
// seed: the same market, options and seed give a byte-identical network file (with the same C
// library, whose exponential and logarithm training uses).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/DayRule.h"
#include "analysis/NetFileFormat.h"
#include "base/Problem.h"

struct NetworkStore;

// One day t of a market: the nine network inputs of its analysis matrix (pdi ... pct_r of row
// 59, the matrix of the file cut right after day t's line) and the next day's move of the mid
// price, (high + low) / 2 of day t + 1 minus that of day t, in thirty-seconds.
struct TrainingSample {
  float date = 0;
  float inputs[kNetInputs] = {};
  float target = 0;
  float closeGap = 0;    // day t's close minus its mid price: the move if the mid went to the close
  float targetDate = 0;  // the date of day t + 1, whose price the target uses
};

// The samples of a market file, oldest first. The file is read once: each read that ends a
// line, and whose 60-read window the loader accepts whole, with a later accepted day to
// forecast, gives one sample. The problem of ReadMarketReads when the file cannot be read.
// The days the analysis refuses (analysis/DayRule.h) give no sample, nor does a day whose next
// day it refuses; `leftOut`, when given, counts them.
std::optional<Problem> MarketSamples(const std::string& path, std::vector<TrainingSample>& samples,
                                     DaysLeftOut* leftOut = nullptr);

struct TrainingOptions {
  std::uint64_t seed = 1;
  int epochs = 1000;   // at most; training stops earlier when the validation error stalls
  int patience = 100;  // epochs without a better validation error before it stops
  // Told the number of each epoch as it ends, for a progress display; it changes nothing.
  std::function<void(int epoch)> epochDone;
};

// A market needs at least this many samples to be trained.
constexpr std::size_t kMinTrainingSamples = 100;

// The three parts of the samples, in time order.
struct SampleSplit {
  std::size_t train = 0, validation = 0, test = 0;
};
SampleSplit SplitSamples(std::size_t count);

// What training did.
struct TrainingRun {
  int epochs = 0;             // epochs run
  int bestEpoch = 0;          // the epoch whose network was kept
  double validationRmse = 0;  // of the kept network in training, thirty-seconds
};

// Trains the network on the training part of `samples` (at least kMinTrainingSamples), stopping
// early on the validation part. The bounds are those of the training part; an input or target
// that never changes gets bounds one unit either side of its value.
NetworkValues TrainNetwork(const std::vector<TrainingSample>& samples, const TrainingOptions& options,
                           TrainingRun* run = nullptr);

// The network's `neural` value for each sample, through the program's own evaluation with
// `store` (which may raise equal bounds, as the evaluation does).
std::vector<float> NetworkForecasts(NetworkStore& store, const std::vector<TrainingSample>& samples);

// The figures of the test part, in the file's price unit.
struct TestFigures {
  std::size_t samples = 0;
  SampleSplit split;
  double rmseNetwork = 0;          // root mean square error of the network's forecast of the move
  double rmseNaive = 0;            // the same of "no change" (a forecast move of 0)
  double rmseClose = 0;            // the same of "the next mid is today's close", a stronger plain rule
  std::size_t directionDays = 0;   // test days whose mid price moved
  std::size_t directionRight = 0;  // of them, those whose forecast had the move's sign
};
TestFigures JudgeNetwork(NetworkStore& store, const std::vector<TrainingSample>& samples);

// The whole training of one market file FILE of `dataDir`: samples, training, the network file
// NAME.NET written into `netsDir` (NAME being FILE up to its first ".") with its training-range
// record NAME.NET.range beside it (analysis/TrainingRange.h), read back with the
// program's reader and judged as read back. Every path is taken as given: the current directory
// is never changed and nothing is shown, so training may run off the window's thread; what went
// wrong is in the result.
struct MarketTraining {
  bool ok = false;
  std::string message;  // why the market was refused, when !ok
  Problems problems;    // the reader's, when the network file written could not be read back
  std::string netFile;  // the path written
  TrainingRun run;
  TestFigures figures;
  DaysLeftOut leftOut;  // the days that gave no sample, beyond the first days of the file
};
MarketTraining TrainMarket(const std::string& dataDir, const std::string& netsDir, const std::string& fileName,
                           const TrainingOptions& options);

#include "analysis/NetTraining.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>

#include "analysis/MarketWindows.h"
#include "analysis/NetEvaluation.h"
#include "analysis/NetStore.h"
#include "analysis/TrainingRange.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "base/SafeWrite.h"
#include "base/SeededRandom.h"

namespace {

// ---- Samples ----

double MidPrice(const float* row) {
  return (static_cast<double>(row[col::high]) + static_cast<double>(row[col::low])) / 2.0;
}

// The sample of the file cut right after read `last`: its 60 reads are the matrix rows.
TrainingSample SampleAt(const std::vector<MarketRead>& reads, std::size_t last, const MarketRead& next,
                        AnalData& record) {
  LoadWindow(reads, last, record);
  const float* row = record.Market_Info[kMaxDataRows - 1];
  TrainingSample sample;
  sample.date = row[col::date];
  std::copy_n(row + col::pdi, kNetInputs, sample.inputs);
  sample.target = static_cast<float>(MidPrice(next.row) - MidPrice(row));
  sample.closeGap = static_cast<float>(static_cast<double>(row[col::close]) - MidPrice(row));
  sample.targetDate = next.row[col::date];
  return sample;
}

// ---- Scaling ----

struct Bounds {
  float inputMin[kNetInputs], inputMax[kNetInputs];
  float outputMin, outputMax;
};

// Parts bounds that are equal, which Scaled would otherwise divide by zero on. An input that is 5
// in every training sample gets the bounds 4 and 6, and so scales to 0.5.
void Widen(float& min, float& max) {
  if (max > min) return;
  min = static_cast<float>(static_cast<double>(min) - 1.0);
  max = static_cast<float>(static_cast<double>(max) + 1.0);
}

// Takes the bounds from the first `count` samples, of which there must be at least one. The caller
// passes the training part alone, so later samples do not influence the scaling and may scale
// below 0 or above 1.
Bounds BoundsOf(const std::vector<TrainingSample>& samples, std::size_t count) {
  Bounds b;
  std::copy_n(samples[0].inputs, kNetInputs, b.inputMin);
  std::copy_n(samples[0].inputs, kNetInputs, b.inputMax);
  b.outputMin = b.outputMax = samples[0].target;
  for (std::size_t s = 1; s < count; ++s) {
    for (int i = 0; i < kNetInputs; ++i) {
      b.inputMin[i] = std::min(b.inputMin[i], samples[s].inputs[i]);
      b.inputMax[i] = std::max(b.inputMax[i], samples[s].inputs[i]);
    }
    b.outputMin = std::min(b.outputMin, samples[s].target);
    b.outputMax = std::max(b.outputMax, samples[s].target);
  }
  for (int i = 0; i < kNetInputs; ++i) Widen(b.inputMin[i], b.inputMax[i]);
  Widen(b.outputMin, b.outputMax);
  return b;
}

double Scaled(float x, float min, float max) {
  // As the evaluation scales and stores an input: worked in double, kept as a float.
  return static_cast<float>((static_cast<double>(x) - min) / (static_cast<double>(max) - min));
}

// A sample as the network trains on it: scaled inputs with the threshold input, scaled target.
struct Example {
  double x[kNetInputs + 1];
  double y;
};

std::vector<Example> Examples(const std::vector<TrainingSample>& samples, std::size_t from, std::size_t to,
                              const Bounds& b) {
  std::vector<Example> examples;
  examples.reserve(to - from);
  for (std::size_t s = from; s < to; ++s) {
    Example e;
    for (int i = 0; i < kNetInputs; ++i) e.x[i] = Scaled(samples[s].inputs[i], b.inputMin[i], b.inputMax[i]);
    e.x[kNetInputs] = 1.0;
    e.y = Scaled(samples[s].target, b.outputMin, b.outputMax);
    examples.push_back(e);
  }
  return examples;
}

// ---- The network in training ----

constexpr int kHiddenWeights = kNetInputs + 1;
constexpr int kOutputWeights = kNetHidden + 1;
// Ten hidden rows of ten weights and one output row of eleven make 111.
constexpr int kWeights = kNetHidden * kHiddenWeights + kOutputWeights;

// All weights in one vector: hidden neuron k's ten, then the output neuron's eleven.
using Weights = std::vector<double>;
// Hidden neuron 2's weight for input 3 is element 2 * 10 + 3 = 23, and the output neuron's weights
// start at element 100. Gradients use the same layout, so these accessors serve them too.
inline double& Hidden(Weights& w, int k, int i) { return w[k * kHiddenWeights + i]; }
inline double Hidden(const Weights& w, int k, int i) { return w[k * kHiddenWeights + i]; }
inline double& Output(Weights& w, int j) { return w[kNetHidden * kHiddenWeights + j]; }
inline double Output(const Weights& w, int j) { return w[kNetHidden * kHiddenWeights + j]; }

// The program's transfer function: the logistic function of a sum limited to [-10, 10].
double Logistic(double sum) { return 1.0 / (1.0 + std::exp(-std::clamp(sum, -10.0, 10.0))); }

// Returns the scaled forecast and leaves the hidden outputs, followed by the constant threshold
// input, in `hidden`. Backpropagate needs them for its gradients, so the array must have room for
// eleven values.
double Forward(const Weights& w, const Example& e, double hidden[kOutputWeights]) {
  for (int k = 0; k < kNetHidden; ++k) {
    double sum = 0;
    for (int i = 0; i < kHiddenWeights; ++i) sum += Hidden(w, k, i) * e.x[i];
    hidden[k] = Logistic(sum);
  }
  hidden[kNetHidden] = 1.0;
  double sum = 0;
  for (int j = 0; j < kOutputWeights; ++j) sum += Output(w, j) * hidden[j];
  return Logistic(sum);
}

// Adds the gradient of half the squared error of one example to `grad`.
void Backpropagate(const Weights& w, const Example& e, Weights& grad) {
  double hidden[kOutputWeights];
  const double out = Forward(w, e, hidden);
  // The error times the slope of the logistic function: an output of 0.6 for a target of 0.5 gives
  // 0.1 * 0.6 * 0.4 = 0.024. For a sum beyond the limit of 10 this takes the slope at the limit,
  // about 0.000045, rather than 0, so the weights can still move.
  const double deltaOut = (out - e.y) * out * (1.0 - out);
  for (int j = 0; j < kOutputWeights; ++j) Output(grad, j) += deltaOut * hidden[j];
  for (int k = 0; k < kNetHidden; ++k) {
    // Each hidden neuron gets its share of the output's delta through the weight that joins them.
    // The weights stay as they are until the whole batch has been added up.
    const double delta = deltaOut * Output(w, k) * hidden[k] * (1.0 - hidden[k]);
    for (int i = 0; i < kHiddenWeights; ++i) Hidden(grad, k, i) += delta * e.x[i];
  }
}

// Needs at least one example, as the sum is divided by their number. The error is in scaled units;
// TrainNetwork converts it for its report.
double MeanSquaredError(const Weights& w, const std::vector<Example>& examples) {
  double hidden[kOutputWeights];
  double sum = 0;
  for (const Example& e : examples) {
    const double error = Forward(w, e, hidden) - e.y;
    sum += error * error;
  }
  return sum / static_cast<double>(examples.size());
}

// Draws small random weights, since hidden neurons that started equal would get equal gradients
// and stay equal. The spread shrinks with the number of inputs: 1 / sqrt(10) limits hidden weights
// to about 0.316 either way, 1 / sqrt(11) the output weights to about 0.302. The draws come in a
// fixed order, on which the result for a given seed depends.
Weights InitialWeights(SeededRandom& random, const std::vector<Example>& train) {
  Weights w(kWeights);
  const double hiddenSpread = 1.0 / std::sqrt(static_cast<double>(kHiddenWeights));
  const double outputSpread = 1.0 / std::sqrt(static_cast<double>(kOutputWeights));
  for (int k = 0; k < kNetHidden; ++k)
    for (int i = 0; i < kHiddenWeights; ++i) Hidden(w, k, i) = (2.0 * random.Uniform() - 1.0) * hiddenSpread;
  for (int j = 0; j < kNetHidden; ++j) Output(w, j) = (2.0 * random.Uniform() - 1.0) * outputSpread;
  // The output starts at the mean target, where a forecast of little skill belongs.
  double target = 0, drive = 0;
  double hidden[kOutputWeights];
  // The threshold weight must be 0 during the loop, so that the logarithm gives back the sum of
  // the other ten terms alone.
  Output(w, kNetHidden) = 0;
  for (const Example& e : train) {
    target += e.y;
    const double out = Forward(w, e, hidden);
    drive += std::log(out / (1.0 - out));  // the output neuron's sum without its threshold
  }
  const double n = static_cast<double>(train.size());
  // The clamp keeps the logarithm finite when the targets crowd at one bound. A mean of 0.6 asks
  // for a sum of log(0.6 / 0.4), about 0.405; taking off the average drive leaves the threshold
  // weight that supplies the rest.
  const double mean = std::clamp(target / n, 0.01, 0.99);
  Output(w, kNetHidden) = std::log(mean / (1.0 - mean)) - drive / n;
  return w;
}

// Adam: a step per mini-batch, each weight scaled by its own gradient history.
class Adam {
 public:
  // `grad` is a sum over the batch, and `scale` turns it into a mean. Both averages start at 0,
  // and dividing by c1 and c2 makes up for that: on the first step m is 0.1 * g and c1 is 0.1, so
  // the quotient is g, and a weight moves by about kRate whatever the size of its gradient.
  void Step(Weights& w, const Weights& grad, double scale) {
    ++t_;
    const double c1 = 1.0 - std::pow(kBeta1, t_), c2 = 1.0 - std::pow(kBeta2, t_);
    for (int i = 0; i < kWeights; ++i) {
      const double g = grad[i] * scale;
      m_[i] = kBeta1 * m_[i] + (1.0 - kBeta1) * g;
      v_[i] = kBeta2 * v_[i] + (1.0 - kBeta2) * g * g;
      w[i] -= kRate * (m_[i] / c1) / (std::sqrt(v_[i] / c2) + 1e-8);
    }
  }

 private:
  static constexpr double kRate = 0.003, kBeta1 = 0.9, kBeta2 = 0.999;
  Weights m_ = Weights(kWeights), v_ = Weights(kWeights);
  int t_ = 0;
};

constexpr std::size_t kBatch = 16;

void TrainEpoch(Weights& w, Adam& adam, const std::vector<Example>& train, std::vector<std::size_t>& order,
                SeededRandom& random) {
  // Shuffles the indexes, not the examples, and starts from the order the previous epoch left.
  // Below(i) has to give an index under i, so that each place is swapped with itself or an earlier
  // one.
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);
  Weights grad(kWeights);
  for (std::size_t start = 0; start < order.size(); start += kBatch) {
    const std::size_t end = std::min(order.size(), start + kBatch);
    std::fill(grad.begin(), grad.end(), 0.0);
    for (std::size_t i = start; i < end; ++i) Backpropagate(w, train[order[i]], grad);
    // The last batch may be short: 42 examples make batches of 16, 16 and 10, and the last one is
    // averaged over 10.
    adam.Step(w, grad, 1.0 / static_cast<double>(end - start));
  }
}

// The bounds go with the weights, which fit only inputs and outputs scaled by them. Weights are
// rounded to float here, the precision the evaluation works in.
NetworkValues ValuesOf(const Weights& w, const Bounds& b) {
  NetworkValues v;
  std::copy_n(b.inputMin, kNetInputs, v.inputMin);
  std::copy_n(b.inputMax, kNetInputs, v.inputMax);
  v.outputMin = b.outputMin;
  v.outputMax = b.outputMax;
  for (int k = 0; k < kNetHidden; ++k)
    for (int i = 0; i < kHiddenWeights; ++i) v.hidden[k][i] = static_cast<float>(Hidden(w, k, i));
  for (int j = 0; j < kOutputWeights; ++j) v.output[j] = static_cast<float>(Output(w, j));
  return v;
}

// ---- Judging ----

// Rows 18 to 59 of a scratch matrix take one batch of samples for the program's evaluation.
constexpr int kBatchRows = kMaxDataRows - kFirstIndicatorRow;

// NAME.NET for the market file FILE, NAME being its file name up to the first ".".
std::string NetFileName(const std::string& fileName) {
  // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole name is taken.
  // "data/ABC.TXT" gives "ABC.NET".
  const std::string name = fileName.substr(fileName.rfind('/') + 1);
  return name.substr(0, name.find('.')) + ".NET";
}

// Reads the network file `netFile` of `netsDir` back with the program's reader, by its path: the
// current directory is not changed and nothing is shown, so that training may run off the
// window's thread.
Problems ReadBack(const std::string& netsDir, const std::string& netFile, NetworkStore& store) {
  return ReadNetworkAt(netsDir + "/" + netFile, netFile, store);
}

// An advisory lock (flock) on a directory, held for the object's life; a directory that cannot
// be opened is not locked, and its write then fails with its own reason.
class DirectoryHold {
 public:
  explicit DirectoryHold(const std::string& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~DirectoryHold() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryHold(const DirectoryHold&) = delete;
  DirectoryHold& operator=(const DirectoryHold&) = delete;

 private:
  int fd_;
};

// What the network written from `samples` saw: the training and validation parts.
TrainingRange RangeOf(const std::string& fileName, const std::string& netFile, const std::string& netText,
                      const std::vector<TrainingSample>& samples, const TrainingOptions& options) {
  const SampleSplit split = SplitSamples(samples.size());
  const TrainingSample& last = samples[split.train + split.validation - 1];
  TrainingRange range;
  range.network = netFile;
  range.market = fileName;
  range.firstDate = samples.front().date;
  range.lastDate = last.date;
  range.lastTargetDate = last.targetDate;
  range.trainSamples = split.train;
  range.validationSamples = split.validation;
  range.testSamples = split.test;
  range.seed = options.seed;
  range.epochs = options.epochs;
  range.patience = options.patience;
  range.networkChecksum = NetworkChecksum(netText);
  return range;
}

}  // namespace

std::optional<Problem> MarketSamples(const std::string& path, std::vector<TrainingSample>& samples,
                                     DaysLeftOut* leftOut) {
  samples.clear();
  std::vector<MarketRead> reads;
  if (std::optional<Problem> problem = ReadMarketReads(path, reads)) return problem;
  // next[j]: the first read after j that the loader accepts as a row, or none. (Every read
  // before the end of the file is loaded by the cuts after its line, even the first piece of a
  // line too long for one read.)
  std::vector<std::size_t> next(reads.size(), reads.size());
  for (std::size_t j = reads.size(); j-- > 1;) next[j - 1] = reads[j].accepted ? j : next[j];
  auto record = std::make_unique<AnalData>();
  CountedDays days = CountDays(reads);
  for (const std::size_t j : days.ends) {
    if (next[j] == reads.size()) continue;
    // The move to a day the analysis refuses is no move to learn.
    if (std::binary_search(days.tooLarge.begin(), days.tooLarge.end(), next[j])) {
      ++days.leftOut.nextLeftOut;
      continue;
    }
    samples.push_back(SampleAt(reads, j, reads[next[j]], *record));
  }
  if (leftOut != nullptr) *leftOut = days.leftOut;
  return std::nullopt;
}

SampleSplit SplitSamples(std::size_t count) {
  SampleSplit split;
  split.train = count * 70 / 100;
  split.validation = count * 15 / 100;
  // The test part takes what the two roundings down leave over: 101 samples split into 70, 15 and
  // 16.
  split.test = count - split.train - split.validation;
  return split;
}

NetworkValues TrainNetwork(const std::vector<TrainingSample>& samples, const TrainingOptions& options,
                           TrainingRun* run) {
  const SampleSplit split = SplitSamples(samples.size());
  const Bounds bounds = BoundsOf(samples, split.train);
  const std::vector<Example> train = Examples(samples, 0, split.train, bounds);
  const std::vector<Example> validation = Examples(samples, split.train, split.train + split.validation, bounds);

  SeededRandom random(options.seed);
  Weights w = InitialWeights(random, train);
  // The untrained weights are the first candidate, so a run in which no epoch lowers the
  // validation error returns them with a bestEpoch of 0.
  Weights best = w;
  double bestError = MeanSquaredError(w, validation);
  int bestEpoch = 0, epoch = 0;
  Adam adam;
  std::vector<std::size_t> order(train.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stops once `patience` epochs have passed without a new best: with a patience of 20 and the
  // best at epoch 35, epoch 55 is the last.
  while (epoch < options.epochs && epoch - bestEpoch < options.patience) {
    TrainEpoch(w, adam, train, order, random);
    ++epoch;
    if (options.epochDone) options.epochDone(epoch);
    const double error = MeanSquaredError(w, validation);
    if (error < bestError) {
      bestError = error;
      best = w;
      bestEpoch = epoch;
    }
  }
  if (run != nullptr) {
    run->epochs = epoch;
    run->bestEpoch = bestEpoch;
    // Takes the error from scaled units back to those of the target: 0.05 with output bounds of
    // -32 and 96 is 0.05 * 128 = 6.4.
    run->validationRmse = std::sqrt(bestError) * (static_cast<double>(bounds.outputMax) - bounds.outputMin);
  }
  return ValuesOf(best, bounds);
}

// Puts the samples into rows 18 to 59 of a scratch record so that RunNetwork can evaluate them as
// if they were a market's days. A hundred samples take three passes of 42, 42 and 16, and the
// forecasts come back in sample order.
std::vector<float> NetworkForecasts(NetworkStore& store, const std::vector<TrainingSample>& samples) {
  std::vector<float> forecasts;
  forecasts.reserve(samples.size());
  ProgramState state;
  auto record = std::make_unique<AnalData>();
  state.CurrFile = record.get();
  for (std::size_t start = 0; start < samples.size(); start += kBatchRows) {
    const std::size_t count = std::min<std::size_t>(kBatchRows, samples.size() - start);
    // Clears the dates of the batch before, whose leftover rows would otherwise be evaluated again
    // after a shorter last batch.
    std::memset(record->Market_Info, 0, sizeof record->Market_Info);
    // Every row up to the batch holds a day, so the evaluation walks exactly the batch.
    for (int r = 0; r < kFirstIndicatorRow + static_cast<int>(count); ++r) record->Market_Info[r][col::date] = 1.0f;
    for (std::size_t s = 0; s < count; ++s)
      std::copy_n(samples[start + s].inputs, kNetInputs, record->Market_Info[kFirstIndicatorRow + s] + col::pdi);
    RunNetwork(state, store);
    for (std::size_t s = 0; s < count; ++s)
      forecasts.push_back(record->Market_Info[kFirstIndicatorRow + s][col::neural]);
  }
  return forecasts;
}

TestFigures JudgeNetwork(NetworkStore& store, const std::vector<TrainingSample>& samples) {
  TestFigures figures;
  figures.samples = samples.size();
  figures.split = SplitSamples(samples.size());
  const std::size_t first = figures.split.train + figures.split.validation;
  const std::vector<TrainingSample> test(samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end());
  const std::vector<float> forecasts = NetworkForecasts(store, test);
  double network = 0, naive = 0, close = 0;
  for (std::size_t s = 0; s < test.size(); ++s) {
    const double actual = test[s].target / 32.0, forecast = forecasts[s] / 32.0;
    network += (forecast - actual) * (forecast - actual);
    // The naive forecast is an unchanged mid price, so its error is the move itself.
    naive += actual * actual;
    // The second simple forecast takes the day's close as the next mid price. With a close 0.5
    // above the mid and a move of 2, its error is 0.5 - 2 = -1.5.
    const double gap = test[s].closeGap / 32.0 - actual;
    close += gap * gap;
    // A day without a move has no direction to get right, but its errors are already in the three
    // sums.
    if (actual == 0) continue;
    ++figures.directionDays;
    // A forecast of exactly 0 counts as wrong; without the last test it would pass as right on a
    // falling day, where both comparisons are false.
    if ((forecast > 0) == (actual > 0) && forecast != 0) ++figures.directionRight;
  }
  // With no test samples the sums are 0, and dividing by 1 makes the errors 0 rather than not a
  // number.
  const double n = static_cast<double>(std::max<std::size_t>(test.size(), 1));
  figures.rmseNetwork = std::sqrt(network / n);
  figures.rmseNaive = std::sqrt(naive / n);
  figures.rmseClose = std::sqrt(close / n);
  return figures;
}

namespace {

// The training's message of a market file it could not read, in the words it has always used.
std::string TrainingRefusal(const Problem& problem) {
  if (problem.kind == ProblemKind::FileTooLarge)
    return problem.file + " has more than " + std::to_string(kMostMarketReads) + " lines, more than are read";
  return "cannot open " + problem.file + ": " + problem.detail;
}

}  // namespace

MarketTraining TrainMarket(const std::string& dataDir, const std::string& netsDir, const std::string& fileName,
                           const TrainingOptions& options) {
  MarketTraining result;
  std::vector<TrainingSample> samples;
  if (const std::optional<Problem> problem = MarketSamples(dataDir + "/" + fileName, samples, &result.leftOut)) {
    result.message = TrainingRefusal(*problem);
    return result;
  }
  if (samples.size() < kMinTrainingSamples) {
    result.message = fileName + " gives " + std::to_string(samples.size()) + " samples; at least " +
                     std::to_string(kMinTrainingSamples) +
                     " are needed (a sample is a day with 60 accepted lines up to it and a later day)";
    return result;
  }
  const NetworkValues values = TrainNetwork(samples, options, &result.run);
  const std::string netFile = NetFileName(fileName);
  result.netFile = netsDir + "/" + netFile;
  // The reader takes only finite values: a network that is not finite is not written.
  const float* value = &values.inputMin[0];
  if (!std::all_of(value, value + sizeof values / sizeof(float), [](float v) { return std::isfinite(v); })) {
    result.message = fileName + " gives values too large to analyse; " + netFile + " was not written";
    return result;
  }
  // Two trainings of one nets directory (two runs of train, the desktop and train) each judge the
  // network they wrote: the writes and the read-back hold the directory's lock, so that the other
  // training's files cannot come between them.
  const DirectoryHold hold(netsDir);
  const std::string netText = FormatNetworkFile(values);
  // The record first: a network written without its record could be taken for one whose days are
  // known by the record of the network before it; a record beside the network before it is seen
  // not to belong to it by its checksum.
  const std::string rangeFile = TrainingRangePath(result.netFile);
  if (const std::optional<Problem> problem = ReplaceFile(
          rangeFile, FormatTrainingRange(RangeOf(fileName, netFile, netText, samples, options)), SyncPolicy::Synced)) {
    result.message = "could not write " + rangeFile + ": " + problem->detail;
    return result;
  }
  if (const std::optional<Problem> problem = ReplaceFile(result.netFile, netText, SyncPolicy::Synced)) {
    result.message = "could not write " + result.netFile + ": " + problem->detail;
    return result;
  }
  NetworkStore store;
  result.problems = ReadBack(netsDir, netFile, store);
  if (!result.problems.empty()) {
    result.message = "the network file " + result.netFile + " could not be read back";
    return result;
  }
  result.figures = JudgeNetwork(store, samples);
  result.ok = true;
  return result;
}

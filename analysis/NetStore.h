#pragma once
// The network store: the fixed 9-10-1 feed-forward network of one market, read from the market's
// network file. It exists only while the neural-net command runs: the command holds it as a
// local, reads one market's file into it after the other, and it goes when the command returns.
#include <array>
#include <string>

#include "base/Problem.h"

struct NetworkValues;
struct ProgramState;

// The shape of every network: nine inputs, ten hidden neurons, one output neuron.
constexpr int kNetInputs = 9;
constexpr int kNetHidden = 10;
constexpr int kNetOutputs = 1;

// Every array is a value member with the network's shape, all values 0 until a file is read.
struct NetworkStore {
  static constexpr int NumberOfLayers = 3;
  static constexpr int NumberOfNeurons[NumberOfLayers] = {kNetInputs, kNetHidden, kNetOutputs};
  static constexpr int Thresholds = 1;  // the threshold input appended to each layer's vector, always 1.0

  // The layer vectors: each layer's values, then its threshold input.
  std::array<float, kNetInputs + Thresholds> inputs{};
  std::array<float, kNetHidden + Thresholds> hidden{};
  std::array<float, kNetOutputs + Thresholds> output{};
  // The rows of the neurons of the hidden and the output layer: a weight per element of the
  // layer vector below, the threshold weight last.
  std::array<std::array<float, kNetInputs + Thresholds>, kNetHidden> hiddenWeights{};
  std::array<std::array<float, kNetHidden + Thresholds>, kNetOutputs> outputWeights{};
  // The scaling bounds of the nine inputs and of the output.
  std::array<float, kNetInputs> inputMin{};
  std::array<float, kNetInputs> inputMax{};
  float outputMin = 0;
  float outputMax = 0;
  std::string WeightsFile;
  std::string MinMaxFile;  // the name ReadNetsData opens
  char Buffer2[120] = {};  // one line of the network file

  // The vector of layer `layer` (0 inputs, 1 hidden, 2 output).
  float* Vector(int layer);
  // The row of neuron `neuron` of layer `layer` + 1.
  const float* WeightRow(int layer, int neuron) const;
};

// Puts every value of `values` into the store, as a read of their network file does.
void StoreValues(const NetworkValues& values, NetworkStore& store);

// Fills the store from the network file named in MinMaxFile, in the neural-net directory. A
// file that is missing or unreadable (a value line with too few values, fewer than 17 lines, a
// line longer than 118 characters) changes no value of the store and gives its problem,
// NetFileUnreadable with the file's name and the line that could not be read (0 when the file
// could not be opened). On success no problem, and the base directory is current again.
Problems ReadNetsData(ProgramState& state, NetworkStore& store);

// Fills the store from the network file at `path` as ReadNetsData reads it, without changing
// the current directory. False, with no value of the store changed, when
// the file is missing or unreadable.
bool ReadNetworkFile(const std::string& path, NetworkStore& store);

// The same by the file's path, with the problem ReadNetsData gives (naming the file as `name`),
// and without entering a directory: for readers that run off the window's thread.
Problems ReadNetworkAt(const std::string& path, const std::string& name, NetworkStore& store);

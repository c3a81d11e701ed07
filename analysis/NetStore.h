#pragma once
// The network store: the fixed 9-10-1 feed-forward network of one market, read from the market's
// network file. It exists only while the neural-net command runs: the command creates it, reads
// one market's file into it after the other, and releases it before it returns.
#include <memory>
#include <string>

#include "base/Problem.h"

struct ProgramState;

// The shape of every network: nine inputs, ten hidden neurons, one output neuron.
constexpr int kNetInputs = 9;
constexpr int kNetHidden = 10;
constexpr int kNetOutputs = 1;

struct NetworkStore {
  // Creates every array with the network's shape, all values 0.
  NetworkStore();
  // Releases what is still held, as DeallocateNetwork does.
  ~NetworkStore();
  NetworkStore(const NetworkStore&) = delete;
  NetworkStore& operator=(const NetworkStore&) = delete;

  int NumberOfLayers = 3;
  int NumberOfNeurons[3] = {kNetInputs, kNetHidden, kNetOutputs};
  int Thresholds = 1;  // the threshold input appended to each layer's vector, always 1.0
  // Vectors[i] holds NumberOfNeurons[i] + Thresholds elements.
  std::unique_ptr<float[]> Vectors[3];
  // Weights[l][k]: the row of neuron k of layer l + 1, one weight per element of Vectors[l].
  std::unique_ptr<std::unique_ptr<float[]>[]> Weights[2];
  // Min[0], Max[0]: the scaling bounds of the nine inputs; Min[1], Max[1]: those of the output.
  std::unique_ptr<float[]> Min[2];
  std::unique_ptr<float[]> Max[2];
  std::string WeightsFile;
  std::string MinMaxFile;  // the name ReadNetsData opens
  char Buffer2[120] = {};  // one line of the network file
};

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

// Releases rows 0 .. neurons - 1 of Weights[layer], then the row table itself.
void FreeWeights(NetworkStore& store, int layer, int neurons);

// Releases the whole store: the weights layer by layer, then the bounds, then the vectors.
void DeallocateNetwork(NetworkStore& store);

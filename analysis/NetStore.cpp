#include "analysis/NetStore.h"

#include <algorithm>
#include <cstring>

#include "analysis/NetFileFormat.h"
#include "base/DosTextReader.h"
#include "base/Paths.h"
#include "base/ProgramState.h"

namespace {

constexpr std::size_t kReadSize = sizeof(NetworkStore::Buffer2) - 1;  // 119, the line end included

// One line of the file into Buffer2; false when the file has ended or the line is too long.
bool ReadLine(DosTextReader& reader, NetworkStore& store) {
  const std::string_view text = reader.Read(kReadSize);
  const std::string_view raw = reader.LastReadRaw();
  if (raw.empty()) return false;
  if (raw.size() == kReadSize && raw.back() != '\n') return false;
  const std::size_t size = std::min(text.size(), kReadSize);
  std::memcpy(store.Buffer2, text.data(), size);
  store.Buffer2[size] = '\0';
  return true;
}

// All seventeen lines: 0, or the number of the line that cannot be read (missing, too long, or
// with too few values).
int ReadAllLines(DosTextReader& reader, NetworkStore& store, NetworkValues& values) {
  for (int line = 1; line <= kNetFileLines; ++line) {
    if (!ReadLine(reader, store)) return line;
    const NetFileLine cells = LineOf(values, line);
    if (ReadNetValues(store.Buffer2, cells.values, cells.count) < cells.count) return line;
  }
  return 0;
}

void StoreValues(const NetworkValues& values, NetworkStore& store) {
  std::copy_n(values.inputMin, kNetInputs, store.Min[0].get());
  std::copy_n(values.inputMax, kNetInputs, store.Max[0].get());
  store.Min[1][0] = values.outputMin;
  store.Max[1][0] = values.outputMax;
  for (int k = 0; k < kNetHidden; ++k) std::copy_n(values.hidden[k], kNetInputs + 1, store.Weights[0][k].get());
  std::copy_n(values.output, kNetHidden + 1, store.Weights[1][0].get());
}

constexpr int kNotOpened = -1;

// Fills the store from the file at `path`: 0, or the line that cannot be read, or kNotOpened.
// A file that cannot be read whole is handled as a missing one: its values are not used.
int ReadNetworkLines(const std::string& path, NetworkStore& store) {
  DosTextReader reader;
  if (!reader.Open(path)) return kNotOpened;
  NetworkValues values;
  if (const int line = ReadAllLines(reader, store, values); line != 0) return line;
  reader.Close();
  StoreValues(values, store);
  return 0;
}

std::unique_ptr<float[]> Zeros(int size) { return std::make_unique<float[]>(static_cast<std::size_t>(size)); }

}  // namespace

NetworkStore::NetworkStore() {
  for (int i = 0; i < NumberOfLayers; ++i) Vectors[i] = Zeros(NumberOfNeurons[i] + Thresholds);
  for (int layer = 0; layer < NumberOfLayers - 1; ++layer) {
    const int neurons = NumberOfNeurons[layer + 1];
    Weights[layer] = std::make_unique<std::unique_ptr<float[]>[]>(static_cast<std::size_t>(neurons));
    for (int k = 0; k < neurons; ++k) Weights[layer][k] = Zeros(NumberOfNeurons[layer] + Thresholds);
  }
  Min[0] = Zeros(kNetInputs);
  Max[0] = Zeros(kNetInputs);
  Min[1] = Zeros(kNetOutputs);
  Max[1] = Zeros(kNetOutputs);
}

NetworkStore::~NetworkStore() { DeallocateNetwork(*this); }

bool ReadNetworkFile(const std::string& path, NetworkStore& store) { return ReadNetworkLines(path, store) == 0; }

Problems ReadNetsData(ProgramState& state, NetworkStore& store) {
  const std::string& nets = state.PathBoxData.netsLineData;
  // A neural-net directory that cannot be entered must not let a network file of the same name
  // in another directory be taken for the market's.
  const bool entered = nets.empty() || EnterDirectory(nets);
  const int failed = entered ? ReadNetworkLines(store.MinMaxFile, store) : kNotOpened;
  if (failed != 0)
    return {Problem(ProblemKind::NetFileUnreadable, store.MinMaxFile, "", failed == kNotOpened ? 0 : failed)};
  EnterDirectory(state.Base_Path);
  return {};
}

void FreeWeights(NetworkStore& store, int layer, int neurons) {
  if (!store.Weights[layer]) return;
  for (int k = 0; k < neurons; ++k) store.Weights[layer][k].reset();
  store.Weights[layer].reset();
}

void DeallocateNetwork(NetworkStore& store) {
  for (int i = 0; i < store.NumberOfLayers - 1; ++i) FreeWeights(store, i, store.NumberOfNeurons[i + 1]);
  for (int i = 0; i < 2; ++i) {
    store.Min[i].reset();
    store.Max[i].reset();
  }
  for (int i = 0; i < store.NumberOfLayers; ++i) store.Vectors[i].reset();
}

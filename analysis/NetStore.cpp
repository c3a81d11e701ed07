#include "analysis/NetStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/NetFileFormat.h"
#include "base/DosTextReader.h"
#include "base/Paths.h"
#include "base/ProgramState.h"

void StoreValues(const NetworkValues& values, NetworkStore& store) {
  std::copy_n(values.inputMin, kNetInputs, store.inputMin.begin());
  std::copy_n(values.inputMax, kNetInputs, store.inputMax.begin());
  store.outputMin = values.outputMin;
  store.outputMax = values.outputMax;
  for (int k = 0; k < kNetHidden; ++k) std::copy_n(values.hidden[k], kNetInputs + 1, store.hiddenWeights[k].begin());
  std::copy_n(values.output, kNetHidden + 1, store.outputWeights[0].begin());
}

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
    // A value too large for a float (1e39) would carry into every neural value: the file is
    // unreadable, as a cut one is.
    if (!std::all_of(cells.values, cells.values + cells.count, [](float v) { return std::isfinite(v); })) return line;
  }
  return 0;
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

}  // namespace

float* NetworkStore::Vector(int layer) {
  switch (layer) {
    case 0:
      return inputs.data();
    case 1:
      return hidden.data();
    default:
      return output.data();
  }
}

const float* NetworkStore::WeightRow(int layer, int neuron) const {
  return layer == 0 ? hiddenWeights[neuron].data() : outputWeights[neuron].data();
}

bool ReadNetworkFile(const std::string& path, NetworkStore& store) { return ReadNetworkLines(path, store) == 0; }

namespace {

// The problem of the network file `name` of directory `dir` ("" for the current one) that could
// not be read: what it says beyond "Could not find neural net files." is where the file was
// looked for and what makes it.
Problem NetworkNotRead(const std::string& dir, const std::string& name, int failed) {
  const std::string where = dir.empty() ? "the current directory" : "the neural-net directory " + dir;
  const std::string detail =
      failed == kNotOpened
          ? name + " is not in " + where + ": Analysis > Train Neural Nets... makes it (orvant-cli train)."
          : name + " in " + where + " cannot be read at line " + std::to_string(failed) +
                ": Analysis > Train Neural Nets... makes it anew (orvant-cli train).";
  return Problem(ProblemKind::NetFileUnreadable, name, detail, failed == kNotOpened ? 0 : failed);
}

}  // namespace

Problems ReadNetworkAt(const std::string& path, const std::string& name, NetworkStore& store) {
  const int failed = ReadNetworkLines(path, store);
  if (failed == 0) return {};
  const std::size_t slash = path.rfind('/');
  return {NetworkNotRead(slash == std::string::npos ? std::string() : path.substr(0, slash), name, failed)};
}

Problems ReadNetsData(ProgramState& state, NetworkStore& store) {
  const std::string& nets = state.paths.netsDir;
  // A neural-net directory that cannot be entered must not let a network file of the same name
  // in another directory be taken for the market's.
  const bool entered = nets.empty() || EnterDirectory(nets);
  const int failed = entered ? ReadNetworkLines(store.MinMaxFile, store) : kNotOpened;
  if (failed != 0) return {NetworkNotRead(nets, store.MinMaxFile, failed)};
  EnterDirectory(state.Base_Path);
  return {};
}

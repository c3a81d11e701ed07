// The network file reader on any file content: a refused file gives the one message, sets
// `problem` and leaves every value of the store at 0; an accepted one gives no message, holds
// only finite values and reads back the same values after the program's own writer formatted
// them.
#include <cmath>
#include <cstring>
#include <string>

#include "analysis/NetFileFormat.h"
#include "analysis/NetStore.h"
#include "base/ProgramState.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool AllZero(const NetworkStore& store) {
  for (int i = 0; i < kNetInputs; ++i)
    if (store.inputMin[i] != 0 || store.inputMax[i] != 0) return false;
  if (store.outputMin != 0 || store.outputMax != 0) return false;
  for (int k = 0; k < kNetHidden; ++k)
    for (int i = 0; i <= kNetInputs; ++i)
      if (store.hiddenWeights[k][i] != 0) return false;
  for (int i = 0; i <= kNetHidden; ++i)
    if (store.outputWeights[0][i] != 0) return false;
  return true;
}

struct Run {
  ProgramState state;
  NetworkStore store;
  Problems problems;

  explicit Run(const std::string& dir) {
    state.paths.netsDir = dir;
    state.Base_Path = dir;
    store.MinMaxFile = "M.NET";
    problems = ReadNetsData(state, store);
  }
};

bool SameValues(const NetworkValues& a, const NetworkValues& b) {
  const float* x = &a.inputMin[0];
  const float* y = &b.inputMin[0];
  static_assert(sizeof(NetworkValues) % sizeof(float) == 0);
  for (std::size_t i = 0; i < sizeof(NetworkValues) / sizeof(float); ++i)
    if (x[i] != y[i]) return false;
  return true;
}

bool AllFinite(const NetworkValues& values) {
  const float* x = &values.inputMin[0];
  for (std::size_t i = 0; i < sizeof(NetworkValues) / sizeof(float); ++i)
    if (!std::isfinite(x[i])) return false;
  return true;
}

NetworkValues ValuesOf(const NetworkStore& store) {
  NetworkValues values;
  std::memcpy(values.inputMin, store.inputMin.data(), sizeof values.inputMin);
  std::memcpy(values.inputMax, store.inputMax.data(), sizeof values.inputMax);
  values.outputMin = store.outputMin;
  values.outputMax = store.outputMax;
  for (int k = 0; k < kNetHidden; ++k)
    std::memcpy(values.hidden[k], store.hiddenWeights[k].data(), sizeof values.hidden[k]);
  std::memcpy(values.output, store.outputWeights[0].data(), sizeof values.output);
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = fuzz::ScratchDir();
  fuzz::WriteBytes(dir + "/M.NET", std::string_view(reinterpret_cast<const char*>(data), size));
  Run run(dir);
  if (!run.problems.empty()) {
    FUZZ_CHECK(run.problems.size() == 1 && run.problems[0].kind == ProblemKind::NetFileUnreadable &&
                   run.problems[0].file == "M.NET" && run.problems[0].line >= 1 &&
                   run.problems[0].line <= kNetFileLines,
               "a refused network file without its one problem and its line");
    FUZZ_CHECK(AllZero(run.store), "a refused network file changed the store");
    return 0;
  }
  FUZZ_CHECK(AllFinite(ValuesOf(run.store)), "an accepted network file holds a value that is not finite");
  // What the program's writer makes of the values must read back as the same values.
  NetworkValues asRead;
  const std::string written = FormatNetworkFile(ValuesOf(run.store), &asRead);
  fuzz::WriteBytes(dir + "/M.NET", written);
  Run again(dir);
  FUZZ_CHECK(again.problems.empty(), "the writer's network file was refused:\n" + written);
  FUZZ_CHECK(SameValues(ValuesOf(again.store), asRead), "values changed through the writer:\n" + written);
  return 0;
}

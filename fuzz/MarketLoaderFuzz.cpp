// The market file loader on any file content: the file is either refused with one of the
// loader's two messages, or it becomes one analysis record whose matrix holds at most 60 data
// rows of positive, finite values, followed by the end marker. The fast way of loading and the
// plain one give the same rows, bit for bit, and the same messages.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "base/ProgramState.h"
#include "fuzz/FuzzSupport.h"
#include "marketdata/MarketFile.h"

namespace {

void CheckMatrix(const AnalData& record) {
  int rows = 0;
  while (rows < kMatrixRows && record.Market_Info[rows][col::date] != 0.0f) ++rows;
  FUZZ_CHECK(rows <= kMaxDataRows, "no end marker within the matrix");
  FUZZ_CHECK(rows == DataRows(record), "DataRows disagrees with the end marker");
  for (int r = 0; r < rows; ++r) {
    const float* row = record.Market_Info[r];
    for (int column : {col::date, col::open, col::high, col::low, col::close})
      FUZZ_CHECK(std::isfinite(row[column]) && row[column] > 0.0f,
                 "row " + std::to_string(r) + " holds a value <= 0 or not finite");
    for (int column = 0; column < kMatrixCols; ++column)
      FUZZ_CHECK(!std::isnan(row[column]), "row " + std::to_string(r) + " holds NaN");
  }
  FUZZ_CHECK(record.name == "M", "record name " + record.name);
}

}  // namespace

namespace {

struct Load {
  ProgramState state;
  Problems problems;

  Load(const std::string& dir, MarketLoadWay way) {
    state.paths.dataDir = dir;
    state.Head = state.NewFileNode();
    state.Head->FileName = "M.DAT";
    problems = LoadMarketFiles(state, way);
  }
};

void CheckSame(const Load& fast, const Load& plain) {
  FUZZ_CHECK(ProblemTexts(fast.problems) == ProblemTexts(plain.problems), "the two ways gave other problems");
  FUZZ_CHECK((fast.state.HeadFile == nullptr) == (plain.state.HeadFile == nullptr), "one way refused the market");
  if (fast.state.HeadFile == nullptr) return;
  const AnalData& a = *fast.state.HeadFile;
  const AnalData& b = *plain.state.HeadFile;
  const int rows = DataRows(b);
  FUZZ_CHECK(DataRows(a) == rows, "the two ways loaded other numbers of rows");
  FUZZ_CHECK(
      std::memcmp(a.Market_Info, b.Market_Info, sizeof(float) * kMatrixCols * static_cast<std::size_t>(rows)) == 0,
      "the two ways loaded other rows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = fuzz::ScratchDir();
  fuzz::WriteBytes(dir + "/M.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  const auto fast = std::make_unique<Load>(dir, MarketLoadWay::Fast);
  const auto plain = std::make_unique<Load>(dir, MarketLoadWay::Plain);
  CheckSame(*fast, *plain);
  const ProgramState& state = fast->state;
  const Problems& problems = fast->problems;
  if (state.HeadFile != nullptr) {
    FUZZ_CHECK(problems.empty(), "a loaded market also gave a problem");
    FUZZ_CHECK(state.Head != nullptr && state.HeadFile->next == nullptr, "market and analysis lists disagree");
    CheckMatrix(*state.HeadFile);
  } else {
    FUZZ_CHECK(problems.size() == 1 && problems[0].kind == ProblemKind::InsufficientData && problems[0].file == "M.DAT",
               "a refused market without its problem");
    FUZZ_CHECK(state.Head == nullptr, "a refused market stayed in the market list");
  }
  return 0;
}

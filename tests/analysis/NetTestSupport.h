#pragma once
// Helpers of the network tests: hand-built analysis records and network files.
#include <sstream>
#include <string>
#include <vector>

#include "analysis/NetFileFormat.h"
#include "base/ProgramState.h"

namespace nettest {

// The cells of the matrices the tests build: prices in thirty-seconds and indicator values
// that vary from row to row and column to column (all exact in a float).
inline float MatrixCell(int r, int c) {
  switch (c) {
    case col::date:
      return 930101.0f + static_cast<float>(r);
    case col::high:
      return 3200.0f + static_cast<float>(((r * 13) % 29) * 4);
    case col::low:
      return MatrixCell(r, col::high) - 64.0f - static_cast<float>(((r * 5) % 7) * 2);
    case col::close:
      return MatrixCell(r, col::low) + 32.0f;
    case col::neural:
    case col::neural_price:
      return 0.0f;
    default:
      return static_cast<float>(((r * 37 + c * 11) % 101) / 8.0 - 4.0);
  }
}

// Appends a record of `rows` data rows to the analysis list.
inline AnalData& AddRecord(ProgramState& state, const std::string& name, int rows) {
  AnalData* record = state.NewAnalRecord();
  record->name = name;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kMatrixCols; ++c) record->Market_Info[r][c] = MatrixCell(r, c);
  AnalData** tail = &state.HeadFile;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = record;
  return *record;
}

// A network whose weights are all `weight`, with the given output bounds and input bounds
// wide enough for the matrix cells.
inline NetworkValues UniformNetwork(float weight, float outputMin, float outputMax) {
  NetworkValues values;
  for (int i = 0; i < kNetInputs; ++i) {
    values.inputMin[i] = -4.0f;
    values.inputMax[i] = 9.0f;
  }
  values.outputMin = outputMin;
  values.outputMax = outputMax;
  for (auto& row : values.hidden)
    for (float& w : row) w = weight;
  for (float& w : values.output) w = weight;
  return values;
}

// A network with input bounds of -100 to 100, wide enough for any indicator, output bounds of
// -1 to 1 and small hidden weights that differ from cell to cell; its output weights are 0.
inline NetworkValues WideNetwork() {
  NetworkValues values;
  for (int i = 0; i < kNetInputs; ++i) values.inputMin[i] = -100, values.inputMax[i] = 100;
  values.outputMin = -1, values.outputMax = 1;
  for (int k = 0; k < kNetHidden; ++k)
    for (int i = 0; i <= kNetInputs; ++i) values.hidden[k][i] = 0.05f * static_cast<float>((k + i) % 5 - 2);
  return values;
}

// The lines of a text without their line ends (CR LF or LF).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace nettest

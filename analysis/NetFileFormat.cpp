#include "analysis/NetFileFormat.h"

#include "base/CNumbers.h"
#include "marketdata/MarketFile.h"

namespace {

constexpr int kMaxDigits = 9;  // enough for every float to read back exactly

bool IsSeparator(char c) { return c == ' ' || c == '\\' || c == '\n'; }

// A decimal number, as the fields of a market file are read: "nan", "inf" and hexadecimal forms
// are not numbers of a network file and read as 0.
float ReadValue(const std::string& text) { return static_cast<float>(ReadMarketField(text)); }

std::string ValueText(float value, int digits) { return FormatC("%.*g", digits, static_cast<double>(value)); }

std::string Joined(const float* values, int count, int digits) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ' ';
    line += ValueText(values[i], digits);
  }
  return line;
}

// One value line: every value with the same number of significant digits, the largest (at most
// nine, which reads every float back exactly) that keeps the line within the limit. One digit
// always fits: eleven values of at most six characters.
std::string ValueLine(const float* values, int count) {
  for (int digits = kMaxDigits; digits > 1; --digits) {
    std::string line = Joined(values, count, digits);
    if (line.size() <= kNetLineMax) return line;
  }
  return Joined(values, count, 1);
}

const char* PassedOverLine(int line) { return line == 5 ? "HIDDEN LAYER WEIGHTS" : "OUTPUT LAYER WEIGHTS"; }

}  // namespace

NetFileLine LineOf(NetworkValues& values, int line) {
  switch (line) {
    case 1:
      return {values.inputMin, kNetInputs};
    case 2:
      return {values.inputMax, kNetInputs};
    case 3:
      return {&values.outputMin, 1};
    case 4:
      return {&values.outputMax, 1};
    case 17:
      return {values.output, kNetHidden + 1};
    default:
      break;
  }
  if (line >= 6 && line < 6 + kNetHidden) return {values.hidden[line - 6], kNetInputs + 1};
  return {};
}

int ReadNetValues(std::string_view line, float* values, int count) {
  int found = 0;
  std::size_t pos = 0;
  while (found < count) {
    while (pos < line.size() && IsSeparator(line[pos])) ++pos;
    if (pos == line.size()) break;
    std::size_t end = pos;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    values[found++] = ReadValue(std::string(line.substr(pos, end - pos)));
    pos = end;
  }
  return found;
}

std::string FormatNetworkFile(const NetworkValues& values, NetworkValues* asRead) {
  NetworkValues copy = values;
  NetworkValues read;
  std::string file;
  for (int line = 1; line <= kNetFileLines; ++line) {
    const NetFileLine cells = LineOf(copy, line);
    const std::string text = cells.count == 0 ? PassedOverLine(line) : ValueLine(cells.values, cells.count);
    if (cells.count > 0) ReadNetValues(text, LineOf(read, line).values, cells.count);
    file += text;
    file += "\r\n";
  }
  if (asRead != nullptr) *asRead = read;
  return file;
}

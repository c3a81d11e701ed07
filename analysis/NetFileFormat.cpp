#include "analysis/NetFileFormat.h"

#include <vector>

#include "core/state/CNumbers.h"

namespace {

constexpr int kMaxDigits = 9;  // enough for every float to read back exactly

bool IsSeparator(char c) { return c == ' ' || c == '\\' || c == '\n'; }

float ReadValue(const std::string& text) { return static_cast<float>(ParseDouble(text.c_str())); }

// The value with `digits` significant digits; a leading zero before the point is left out
// (".5" reads as 0.5), which leaves room for one more digit on a full line.
std::string ValueText(float value, int digits) {
  std::string text = FormatC("%.*g", digits, static_cast<double>(value));
  const std::size_t zero = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (text.size() > zero + 1 && text[zero] == '0' && text[zero + 1] == '.') text.erase(zero, 1);
  return text;
}

int ShortestDigits(float value) {
  for (int digits = 1; digits < kMaxDigits; ++digits)
    if (ReadValue(ValueText(value, digits)) == value) return digits;
  return kMaxDigits;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string line;
  for (const std::string& text : texts) {
    if (!line.empty()) line += ' ';
    line += text;
  }
  return line;
}

// One value line within the length limit: the longest values lose digits first.
std::string ValueLine(const float* values, int count) {
  std::vector<int> digits(count);
  std::vector<std::string> texts(count);
  for (int i = 0; i < count; ++i) {
    digits[i] = ShortestDigits(values[i]);
    texts[i] = ValueText(values[i], digits[i]);
  }
  std::string line = Joined(texts);
  while (line.size() > kNetLineMax) {
    int longest = -1;
    for (int i = 0; i < count; ++i)
      if (digits[i] > 1 && (longest < 0 || texts[i].size() > texts[longest].size())) longest = i;
    if (longest < 0) break;  // cannot happen: one digit each always fits
    texts[longest] = ValueText(values[longest], --digits[longest]);
    line = Joined(texts);
  }
  return line;
}

const char* PassedOverLine(int line) {
  return line == 5 ? "HIDDEN LAYER WEIGHTS" : "OUTPUT LAYER WEIGHTS";
}

}  // namespace

NetFileLine LineOf(NetworkValues& values, int line) {
  switch (line) {
    case 1: return {values.inputMin, kNetInputs};
    case 2: return {values.inputMax, kNetInputs};
    case 3: return {&values.outputMin, 1};
    case 4: return {&values.outputMax, 1};
    case 17: return {values.output, kNetHidden + 1};
    default: break;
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

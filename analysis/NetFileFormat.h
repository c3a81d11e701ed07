#pragma once
// The layout of a network file, shared by its reader (ReadNetsData) and its writer: seventeen
// text lines, each at most 118 characters before its line end.
//   line 1: the nine lower input bounds      line 2: the nine upper input bounds
//   line 3: the lower output bound           line 4: the upper output bound
//   line 5: passed over (a heading)          lines 6-15: hidden neuron k = line - 6, ten weights
//   line 16: passed over (a heading)         line 17: the output neuron, eleven weights
// A neuron's weights are those of its inputs in order, then its threshold weight.
#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/NetStore.h"

constexpr int kNetFileLines = 17;
constexpr std::size_t kNetLineMax = 118;  // characters before the line end

// Every value a network file holds.
struct NetworkValues {
  float inputMin[kNetInputs] = {};
  float inputMax[kNetInputs] = {};
  float outputMin = 0;
  float outputMax = 0;
  float hidden[kNetHidden][kNetInputs + 1] = {};
  float output[kNetHidden + 1] = {};
};

// The values of one line of the file (1 to 17); `count` is 0 for the lines passed over.
struct NetFileLine {
  float* values = nullptr;
  int count = 0;
};
NetFileLine LineOf(NetworkValues& values, int line);

// Reads up to `count` values from a value line: tokens split at spaces, backslashes and line
// ends (runs count as one, tabs do not split), each read as a decimal number as the fields of a
// market file are (a token that does not begin with one reads as 0; no "nan", "inf" or
// hexadecimal) and rounded to float. Returns how many tokens were found, at most `count`; extra
// tokens are ignored.
int ReadNetValues(std::string_view line, float* values, int count);

// The text of a network file holding `values`, CR LF line ends. The values of a line are written
// ("%.*g") with the largest number of significant digits, at most nine, that keeps the line within
// 118 characters. `asRead`, when given, receives the values as the reader will read them back
// (equal to `values` where nine digits fit).
std::string FormatNetworkFile(const NetworkValues& values, NetworkValues* asRead = nullptr);

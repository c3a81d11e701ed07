#pragma once
// The last two bars of a market file, read from its end: what a list of thousands of markets
// shows (last date, last close, change from the previous close) without loading whole files.
#include <cstdint>
#include <string>

#include "base/Problem.h"

struct LastBars {
  int bars = 0;                 // accepted bars found at the end: 0, 1 or 2
  float lastDate = 0;           // yymmdd, as the file writes it
  float lastClose = 0;          // the close x 32, as the analysis matrix stores it
  float previousClose = 0;      // the close before it x 32 (when bars == 2)
  bool opened = false;          // false: `problem` says why the file could not be read
  Problem problem;              // FileNotRead with the reason, when !opened
  std::uint64_t bytesRead = 0;  // how much of the file was read to find them
};

// Reads the end of `path` the way the loader reads the whole file (80-character reads, carriage
// returns dropped, a Ctrl-Z ends the text, a NUL ends its read, the read that meets the end is
// never a bar) and keeps the last two reads it accepts as bars. It reads backwards in growing pieces, starting with
// `firstPiece` bytes, until two bars are found or the whole file has been read. `fileName` names the file in the
// problem. A Ctrl-Z before the pieces read is not seen: an editor's Ctrl-Z stands at the very end.
LastBars ReadLastBars(const std::string& path, const std::string& fileName, std::uint64_t firstPiece = 4096);

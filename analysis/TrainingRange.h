#pragma once
// The record of what a network saw: a small text file NAME.NET.range beside the network file
// NAME.NET, written by the trainer with the network. It holds the first and last dates of the
// samples that training used (the training and validation parts), the date of the last day
// whose price a training target used, the seed and the trainer's settings, and a checksum of the
// network file it belongs to, so that a record left beside another network is not believed.
// The network file itself keeps its format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Problem.h"

struct TrainingRange {
  std::string network;       // NAME.NET
  std::string market;        // the market file trained on, as named
  float firstDate = 0;       // the first sample's date, YYMMDD as the file writes it
  float lastDate = 0;        // the last date of the validation part's samples
  float lastTargetDate = 0;  // the day whose price the last validation sample's target used
  std::size_t trainSamples = 0, validationSamples = 0, testSamples = 0;
  std::uint64_t seed = 1;
  int epochs = 0, patience = 0;  // the trainer's settings: at most so many epochs, stop after so many
  std::uint64_t networkChecksum = 0;
};

// NAME.NET.range for the network file path NAME.NET.
std::string TrainingRangePath(const std::string& netFilePath);

// The checksum the record keeps of a network file's bytes (64-bit FNV-1a).
std::uint64_t NetworkChecksum(std::string_view bytes);

std::string FormatTrainingRange(const TrainingRange& range);

// What reading the record of a network file found.
struct TrainingRangeRead {
  enum class State { Read, Missing, Unusable } state = State::Missing;
  TrainingRange range;
  Problem problem;  // why the record cannot be used, when Unusable
};

// Reads the record beside the network file `netFilePath` and checks it against that file's bytes.
TrainingRangeRead ReadTrainingRange(const std::string& netFilePath);

// A date YYMMDD of a market file as a number that orders dates across centuries (YYYYMMDD), with
// the century of base/CalendarDate seen from the current year.
long DateKey(float yymmdd);

#pragma once
// What orvant-cli prints about a trained market, shared by `train` and `sample`.
#include <string>

#include "analysis/NetTraining.h"

// The figures of one trained market as lines of text: its samples and their split, the test
// errors of the network and of "no change", and the share of test days with the right direction.
std::string TrainingSummary(const std::string& fileName, const MarketTraining& training);

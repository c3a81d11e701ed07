#pragma once
// Analysis > Train Neural Nets...: the networks of the chosen markets, trained as `orvant-cli
// train` trains them (the same trainer, seed and options, so the same files), off the window's
// thread behind a progress dialog that tells the market, the epoch and each finished market's
// test figures. Cancel stops after the market at work; the networks written stay. Then a table
// of the figures per market.
#include <string>
#include <vector>

#include "analysis/NetTraining.h"
#include "platform/JobViews.h"

class TWindow;

// The market files (NAME.DAT, any letter case) of `dataDir`, in the listings' order.
std::vector<std::string> TrainableFiles(const std::string& dataDir);

// What one market's training gave, by file.
struct TrainedMarket {
  std::string file;
  MarketTraining training;
};

// The line the progress dialog shows for a finished market.
std::string TrainedLine(const TrainedMarket& market);

// The results as a table: samples, the test errors of the network, of "no change" and of "the
// next mid is today's close", their ratio, the direction share, the network file, or why a market
// was not trained.
TableView TrainingTable(const std::vector<TrainedMarket>& markets, bool stopped, std::size_t chosen);

// The command: the choice, then TrainMarkets.
void TrainNeuralNets(TWindow& owner);

// The training of `choice.chosen` with `choice.seed` behind the progress dialog, then the table.
void TrainMarkets(TWindow& owner, const TrainingChoice& choice);

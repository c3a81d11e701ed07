#pragma once
#include "base/Problem.h"

struct ProgramState;
class Platform;

struct NeuralNetsRun {
  bool finished = false;  // the run passed its precondition and no network file was missing
  Problems problems;      // in the order met: NotPreprocessed, reports not written, the missing network file
};

// The neural-net run: sets NetMarker, refuses without an analysis list, evaluates each market's
// network, computes its neural price and writes its report file, stopping at the first missing
// network file; the base directory is current again at the end. The wait cursor of `waitCursor`
// shows while the markets are evaluated (none without a platform).
NeuralNetsRun RunNeuralNets(ProgramState& state, Platform* waitCursor = nullptr);

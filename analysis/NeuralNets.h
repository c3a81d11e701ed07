#pragma once
struct ProgramState;
class TWindow;

// The neural-net run: sets NetMarker, refuses without an analysis list, evaluates each market's
// network, computes its neural price and writes its report file, stopping at the first missing
// network file; the base directory is current again at the end. True when the run passed its
// precondition and no network file was missing. `problem` is left as the run ended it: the
// command sets it back to 0 after its closing message.
bool RunNeuralNets(ProgramState& state, TWindow& owner);

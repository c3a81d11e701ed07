#pragma once
struct ProgramState;
class TWindow;

// The neural-net run: sets NetMarker, refuses without an analysis list, evaluates each market's
// network and writes its report file, stopping at the first missing network file. True when the
// run passed its precondition and no network file was missing.
bool RunNeuralNets(ProgramState& state, TWindow& owner);

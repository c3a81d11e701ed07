#pragma once
// The evaluation of a market's network over its analysis matrix: the neural index of every
// indicator row and the neural price derived from it. Every stored value is a float; each
// formula is worked in double and rounded where its result is stored.
#include "analysis/NetStore.h"

struct ProgramState;

// The `neural` column of the record CurrFile, rows 18 onward: the nine inputs of each row
// scaled by the store's bounds, fed through both layers, scaled to the output bounds. An input
// whose bounds are equal has its upper bound raised by 0.00001 in the store for the rest of the
// market. A market with fewer than 18 data rows gets no value.
void RunNetwork(ProgramState& state, NetworkStore& store);

// One layer of the feed-forward pass: sets source[len1 - 1] to 1.0 (the threshold input), then
// target[k] is the dot product of the source with the row of neuron k of layer `layer` + 1, for
// k < len2.
void VectorTransform(NetworkStore& store, float* source, int len1, int layer, float* target, int len2);

// The dot product of the first `len` elements, the running sum rounded to float at every step.
float VectorDotProduct(const float* a, int len, const float* b);

// The logistic function 1 / (1 + e^-x), in place, on the first `len` elements.
void TransferFunction(float* vector, int len);

// e^n with n limited to [-10, 10].
double myexp(float n);

// The `neural_price` column of the record CurrFile, rows 20 onward: the neural index smoothed
// over three days and added to the day's mid price. A market with fewer than 20 data rows gets
// no value.
void RunScale(ProgramState& state);

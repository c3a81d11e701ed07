/*
 * Runs a 9-10-1 network over one market's matrix and derives a price column from the result.
 * RunNetwork scales a row's inputs into the store's first vector, carries them through both layers
 * with VectorTransform and TransferFunction, and writes the rescaled output to the neural column.
 * RunScale reads that column, so it must come after RunNetwork for the same record. Both work on
 * the record CurrFile points to, and each row overwrites the store's vectors.
 */
#include "analysis/NetEvaluation.h"

#include <cmath>

#include "base/ProgramState.h"

namespace {

constexpr int kFirstPriceRow = 20;  // the neural price smooths over the two days before

// Input i of a row scaled by its bounds. Equal bounds would divide by zero: the upper one is
// raised a little, for good; bounds so large that this does not part them scale to 0.
float ScaledInput(NetworkStore& store, int i, float x) {
  const float min = store.inputMin[i];
  float& max = store.inputMax[i];
  // Near 1000 neighbouring floats lie about 0.00006 apart, so the sum rounds back to the old bound
  // and the second test has to catch it.
  if (max == min) max = static_cast<float>(static_cast<double>(max) + 0.00001);
  if (max == min) return 0.0f;
  return static_cast<float>((static_cast<double>(x) - static_cast<double>(min)) /
                            (static_cast<double>(max) - static_cast<double>(min)));
}

float ScaledOutput(const NetworkStore& store) {
  const double min = store.outputMin;
  const double max = store.outputMax;
  // With bounds -32 and 96, an output of 0.5 becomes 128 * 0.5 - 32 = 32.
  return static_cast<float>((max - min) * static_cast<double>(store.output[0]) + min);
}

}  // namespace

void RunNetwork(ProgramState& state, NetworkStore& store) {
  AnalData& record = *state.CurrFile;
  const int rows = DataRows(record);
  for (int r = kFirstIndicatorRow; r < rows; ++r) {
    float* row = record.Market_Info[r];
    for (int i = 0; i < kNetInputs; ++i) store.inputs[i] = ScaledInput(store, i, row[col::pdi + i]);
    for (int i = 0; i < NetworkStore::NumberOfLayers - 1; ++i) {
      const int neurons = NetworkStore::NumberOfNeurons[i + 1];
      // The source length counts the threshold slot: 10 for the inputs, 11 for the hidden layer.
      VectorTransform(store, store.Vector(i), NetworkStore::NumberOfNeurons[i] + NetworkStore::Thresholds, i,
                      store.Vector(i + 1), neurons);
      TransferFunction(store.Vector(i + 1), neurons);
    }
    row[col::neural] = ScaledOutput(store);
  }
}

void VectorTransform(NetworkStore& store, float* source, int len1, int layer, float* target, int len2) {
  source[len1 - 1] = 1.0f;
  for (int k = 0; k < len2; ++k) target[k] = VectorDotProduct(source, len1, store.WeightRow(layer, k));
}

float VectorDotProduct(const float* a, int len, const float* b) {
  float sum = 0.0f;
  for (int k = 0; k < len; ++k)
    sum = static_cast<float>(static_cast<double>(a[k]) * static_cast<double>(b[k]) + static_cast<double>(sum));
  return sum;
}

void TransferFunction(float* vector, int len) {
  for (int k = 0; k < len; ++k) {
    const float negated = -vector[k];
    vector[k] = static_cast<float>(1.0 / (1.0 + myexp(negated)));
  }
}

double myexp(float n) {
  // The limits keep the logistic result between about 0.000045 and 0.999955.
  if (n < -10.0f) n = -10.0f;
  if (n > 10.0f) n = 10.0f;
  return std::exp(static_cast<double>(n));
}

void RunScale(ProgramState& state) {
  AnalData& record = *state.CurrFile;
  const int rows = DataRows(record);
  for (int r = kFirstPriceRow; r < rows; ++r) {
    float* row = record.Market_Info[r];
    const double sum = static_cast<double>(row[col::neural]) +
                       static_cast<double>(record.Market_Info[r - 1][col::neural]) +
                       static_cast<double>(record.Market_Info[r - 2][col::neural]);
    const float avespike = static_cast<float>(sum / 3.0);
    const double mid = (static_cast<double>(row[col::high]) + static_cast<double>(row[col::low])) / 2.0;
    // The day's own index weighs 0.333 / 3 + 0.667 = 0.778 in all, each earlier day's 0.111.
    row[col::neural_price] =
        static_cast<float>(static_cast<double>(avespike) * 0.333 + static_cast<double>(row[col::neural]) * 0.667 + mid);
  }
}

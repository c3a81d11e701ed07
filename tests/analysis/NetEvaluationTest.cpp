/*
 * Checks the neural network's evaluation from single vector operations up to whole markets. Tests
 * that run the network first put weights and bounds into a store, then add a market that becomes
 * the current one. RunNetwork scales the row's inputs by their bounds and writes the neural column
 * from row 18 up to the marker row. RunScale reads that column and fills neural_price from row 20
 * on, so it has to follow RunNetwork unless a test sets the neural values by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/NetEvaluation.h"
#include "analysis/NetStore.h"
#include "tests/analysis/NetTestSupport.h"

namespace {

class NetEvaluationTest : public ::testing::Test {
 protected:
  // Makes the new record the current file, which RunNetwork and RunScale work on. A second call in
  // one test therefore moves later runs to the newer market.
  AnalData& Market(int rows) {
    state_.CurrFile = &nettest::AddRecord(state_, "GOLD", rows);
    return *state_.CurrFile;
  }
  ProgramState state_;
  NetworkStore store_;
};

TEST_F(NetEvaluationTest, AllZeroWeightsGiveTheMiddleOfTheOutputBoundsOnEveryEvaluatedRow) {
  StoreValues(nettest::UniformNetwork(0.0f, -3.0f, 5.5f), store_);
  AnalData& market = Market(60);
  RunNetwork(state_, store_);
  // Zero weights make each weighted sum 0 and its logistic 0.5, so the output is -3 + 0.5 x 8.5 =
  // 1.25. Row 60 is the marker and stays 0.
  for (int r = 0; r < kMatrixRows; ++r)
    EXPECT_EQ(market.Market_Info[r][col::neural], r >= 18 && r < 60 ? 1.25f : 0.0f) << r;
}

TEST_F(NetEvaluationTest, TheTransferFunctionIsLimitedToTheLogisticOfTenEitherWay) {
  float v[] = {0.0f, 10.0f, 10.5f, 1e30f, -10.0f, -11.0f, -INFINITY, 2.0f};
  TransferFunction(v, 7);
  EXPECT_EQ(v[0], 0.5f);
  EXPECT_FLOAT_EQ(v[1], 0.9999546f);
  EXPECT_EQ(v[2], v[1]);
  EXPECT_EQ(v[3], v[1]);
  EXPECT_NEAR(v[4], 0.0000453979, 1e-10);
  EXPECT_EQ(v[5], v[4]);
  EXPECT_EQ(v[6], v[4]);
  EXPECT_EQ(v[7], 2.0f);  // beyond len
  EXPECT_EQ(myexp(25.0f), std::exp(10.0));
  EXPECT_EQ(myexp(-25.0f), std::exp(-10.0));
  EXPECT_EQ(myexp(1.0f), std::exp(1.0));
}

// The running sum is rounded to float after every step: 1 + 3e-8 stays 1 each time, where a sum
// kept in double would reach 1 + 6e-8 and round up.
TEST_F(NetEvaluationTest, TheDotProductRoundsItsSumAtEveryStep) {
  const float a[] = {1.0f, 1.0f, 1.0f};
  const float b[] = {1.0f, 3e-8f, 3e-8f};
  EXPECT_EQ(VectorDotProduct(a, 3, b), 1.0f);
  // The contrast case: floats just above 1 lie about 1.19e-7 apart, so 6e-8 is past half a step
  // and rounds up, while 3e-8 alone is not.
  EXPECT_EQ(static_cast<float>(1.0 + double(3e-8f) + double(3e-8f)), std::nextafter(1.0f, 2.0f));
  // Length 2 leaves out the third pair, whose product of 1.2e-7 would visibly change a sum near
  // 0.5.
  const float c[] = {0.5f, 0.25f, 4.0f};
  EXPECT_EQ(VectorDotProduct(c, 2, b), 0.5f + 0.25f * 3e-8f);
}

TEST_F(NetEvaluationTest, VectorTransformSetsTheThresholdInputAndUsesEveryElement) {
  StoreValues(nettest::UniformNetwork(0.5f, 0.0f, 1.0f), store_);
  float source[11] = {};
  for (int i = 0; i < 10; ++i) source[i] = static_cast<float>(i);
  source[10] = 7.0f;  // replaced by the threshold input
  float target[2] = {-1.0f, -1.0f};
  VectorTransform(store_, source, 11, 1, target, 1);
  EXPECT_EQ(source[10], 1.0f);
  // 0 to 9 add up to 45 and the threshold input adds 1, giving 23; the old 7 would have given 26.
  EXPECT_EQ(target[0], 0.5f * (45.0f + 1.0f));
  EXPECT_EQ(target[1], -1.0f);
}

// Bounds 0.5 and 0.5: the upper one becomes 0.50001 (as a float) once, and stays so.
TEST_F(NetEvaluationTest, EqualBoundsAreParted) {
  NetworkValues values = nettest::UniformNetwork(0.0f, 0.0f, 1.0f);
  values.inputMin[0] = values.inputMax[0] = 0.5f;
  StoreValues(values, store_);
  AnalData& market = Market(21);
  const float raised = static_cast<float>(0.5 + 0.00001);
  market.Market_Info[18][col::pdi] = 0.5f;
  market.Market_Info[19][col::pdi] = 0.0f;
  market.Market_Info[20][col::pdi] = raised;
  RunNetwork(state_, store_);
  EXPECT_EQ(store_.inputMax[0], raised);
  EXPECT_EQ(store_.inputMax[0], 0.50001f);
  EXPECT_EQ(store_.inputs[0], 1.0f);  // the last row's scaled input
  // The store keeps the raised bound between runs. The bounds now differ, so the second run leaves
  // them alone, and an input equal to the lower bound scales to 0.
  market.Market_Info[20][col::pdi] = 0.5f;
  RunNetwork(state_, store_);
  EXPECT_EQ(store_.inputMax[0], raised);
  EXPECT_EQ(store_.inputs[0], 0.0f);
}

// Bounds too large for 0.00001 to part them scale the input to 0 instead of dividing by zero.
TEST_F(NetEvaluationTest, LargeEqualBoundsScaleTo0) {
  NetworkValues values = nettest::UniformNetwork(1.0f, 0.0f, 1.0f);
  // Floats near 1000 are about 0.00006 apart, so adding 0.00001 rounds back to 1000 and the range
  // stays 0.
  values.inputMin[4] = values.inputMax[4] = 1000.0f;
  StoreValues(values, store_);
  AnalData& market = Market(19);
  RunNetwork(state_, store_);
  EXPECT_EQ(store_.inputs[4], 0.0f);
  EXPECT_TRUE(std::isfinite(market.Market_Info[18][col::neural]));
}

TEST_F(NetEvaluationTest, InputsOutsideTheirBoundsAreNotClamped) {
  NetworkValues values = nettest::UniformNetwork(0.0f, 0.0f, 1.0f);
  values.inputMin[8] = 0.0f;
  values.inputMax[8] = 2.0f;
  StoreValues(values, store_);
  AnalData& market = Market(19);
  market.Market_Info[18][col::pct_r] = 5.0f;
  RunNetwork(state_, store_);
  // (5 - 0) / (2 - 0) = 2.5, kept although it is above 1.
  EXPECT_EQ(store_.inputs[8], 2.5f);
}

TEST_F(NetEvaluationTest, ShortMatricesGetNeuralValuesOnlyWhereTheirWalksHaveRows) {
  StoreValues(nettest::UniformNetwork(0.0f, 2.0f, 4.0f), store_);
  AnalData& twenty = Market(20);
  RunNetwork(state_, store_);
  RunScale(state_);
  for (int r = 0; r < kMatrixRows; ++r) {
    EXPECT_EQ(twenty.Market_Info[r][col::neural], r == 18 || r == 19 ? 3.0f : 0.0f) << r;
    // The first neural price needs the neural values of rows 18, 19 and 20, and a 20-row market
    // ends at row 19.
    EXPECT_EQ(twenty.Market_Info[r][col::neural_price], 0.0f) << r;
  }
  // A marker before row 18, with stray dates beyond it: nothing is evaluated.
  AnalData& ten = Market(10);
  // Row 10 keeps its zero date as the marker. The dates from row 11 on would mislead a walk that
  // looked only at row 18 and later.
  for (int r = 11; r < 30; ++r) ten.Market_Info[r][col::date] = 930200.0f + static_cast<float>(r);
  RunNetwork(state_, store_);
  RunScale(state_);
  for (int r = 0; r < kMatrixRows; ++r) {
    EXPECT_EQ(ten.Market_Info[r][col::neural], 0.0f) << r;
    EXPECT_EQ(ten.Market_Info[r][col::neural_price], 0.0f) << r;
  }
}

// neural 3, 6, 9 average 6; 6 x 0.333 + 9 x 0.667 + (3200 + 3136) / 2 = 3176.001, as a float.
TEST_F(NetEvaluationTest, TheNeuralPriceSmoothsThreeDaysOntoTheMidPrice) {
  AnalData& market = Market(22);
  const float neural[] = {3.0f, 6.0f, 9.0f, 12.0f};
  for (int i = 0; i < 4; ++i) market.Market_Info[18 + i][col::neural] = neural[i];
  market.Market_Info[20][col::high] = 3200.0f;
  market.Market_Info[20][col::low] = 3136.0f;
  RunScale(state_);
  EXPECT_EQ(market.Market_Info[18][col::neural_price], 0.0f);
  EXPECT_EQ(market.Market_Info[19][col::neural_price], 0.0f);
  EXPECT_EQ(market.Market_Info[20][col::neural_price], 3176.0009765625f);
  // Row 21 averages 6, 9 and 12, so the walk goes on to the last data row and stops at the marker
  // in row 22.
  EXPECT_NE(market.Market_Info[21][col::neural_price], 0.0f);
  EXPECT_EQ(market.Market_Info[22][col::neural_price], 0.0f);
}

}  // namespace

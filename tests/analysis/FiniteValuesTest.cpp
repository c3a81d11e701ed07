#include "analysis/FiniteValues.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/ProgramState.h"

namespace {

// Three markets, the middle one holding a value that is not a number: it leaves the analysis
// list, the market list and the correlation list, the others keep their order.
TEST(FiniteValues, AMarketThatIsNotFiniteLeavesEveryList) {
  ProgramState state;
  const char* names[] = {"A.DAT", "B.DAT", "C.DAT"};
  FileList* lastNode = nullptr;
  AnalData* lastRecord = nullptr;
  for (const char* name : names) {
    FileList* node = state.NewFileNode();
    node->FileName = name;
    (lastNode == nullptr ? state.Head : lastNode->next) = node;
    lastNode = node;
    AnalData* record = state.NewAnalRecord();
    record->name = std::string(name, 1);
    record->Market_Info[0][col::date] = 930101;
    record->Market_Info[1][col::date] = 930102;
    (lastRecord == nullptr ? state.HeadFile : lastRecord->next) = record;
    lastRecord = record;
  }
  CorelData* lastLine = nullptr;
  for (const char* pair : {"AB", "AC", "BC"}) {
    CorelData* line = state.NewCorelRecord();
    line->member1 = std::string(1, pair[0]);
    line->member2 = std::string(1, pair[1]);
    (lastLine == nullptr ? state.HeadLine : lastLine->next) = line;
    lastLine = line;
  }
  state.HeadFile->next->Market_Info[1][col::neural] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(AllFinite(*state.HeadFile));
  EXPECT_FALSE(AllFinite(*state.HeadFile->next));
  // A cell after the data rows is not a value of the market.
  state.HeadFile->Market_Info[5][col::ma4] = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(AllFinite(*state.HeadFile));

  EXPECT_EQ(DropMarketsNotFinite(state), std::vector<std::string>{"B.DAT"});
  ASSERT_NE(state.HeadFile, nullptr);
  EXPECT_EQ(state.HeadFile->name, "A");
  ASSERT_NE(state.HeadFile->next, nullptr);
  EXPECT_EQ(state.HeadFile->next->name, "C");
  EXPECT_EQ(state.HeadFile->next->next, nullptr);
  EXPECT_EQ(state.Head->FileName, "A.DAT");
  EXPECT_EQ(state.Head->next->FileName, "C.DAT");
  EXPECT_EQ(state.Head->next->next, nullptr);
  ASSERT_NE(state.HeadLine, nullptr);
  EXPECT_EQ(state.HeadLine->member1.str() + state.HeadLine->member2.str(), "AC");
  EXPECT_EQ(state.HeadLine->next, nullptr);
  EXPECT_EQ(DropMarketsNotFinite(state), std::vector<std::string>{});
}

}  // namespace

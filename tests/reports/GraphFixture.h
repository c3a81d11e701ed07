#pragma once
// A program run for the graph dialogs: a state with a market list, analysis records and
// correlation records built in memory, the recording platform and its recording surfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ProgramState.h"
#include "platform/Window.h"
#include "platform/recording/RecordingPlatform.h"
#include "platform/recording/RecordingSurface.h"

namespace graphs_test {

class GraphFixture : public ::testing::Test {
 protected:
  explicit GraphFixture(int width = 640, int height = 320) : surfaces_(width, height) {
    platform_.surfaceFactory = surfaces_.Factory();
  }

  void AddMarket(const std::string& fileName) {
    FileList* node = state_.NewFileNode();
    node->FileName = fileName;
    FileList** link = &state_.Head;
    while (*link != nullptr) link = &(*link)->next;
    *link = node;
  }
  // A record of `rows` data rows, every cell 0 but the dates (930601 onwards, one a day).
  AnalData& AddRecord(const std::string& name, int rows) {
    AnalData* record = state_.NewAnalRecord();
    record->name = name;
    for (int i = 0; i < rows; ++i) record->Market_Info[i][0] = static_cast<float>(930601 + i % 28);
    AnalData** link = &state_.HeadFile;
    while (*link != nullptr) link = &(*link)->next;
    *link = record;
    return *record;
  }
  CorelData& AddCorrelation(const std::string& member1, const std::string& member2, float percent) {
    CorelData* line = state_.NewCorelRecord();
    line->member1 = member1;
    line->member2 = member2;
    line->percent = percent;
    CorelData** link = &state_.HeadLine;
    while (*link != nullptr) link = &(*link)->next;
    *link = line;
    return *line;
  }

  ProgramState state_;
  RecordingPlatform platform_;
  RecordingSurfaces surfaces_;
  TWindow owner_{state_, platform_, "ORVANT 1.5"};
};

}  // namespace graphs_test

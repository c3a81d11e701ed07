/*
 * Checks which entries of a data directory are offered for training, and how the results table
 * words a trained market, a refused market and a run that was stopped early.
 */
#include "analysis/TrainingJob.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

TEST(TrainingJob, OffersTheMarketFilesOfTheDataDirectoryOnly) {
  test::TempDir dir;
  // The names are written out of order and in both cases, so the expected list also pins the
  // sorting; ".DAT" has no name before its extension.
  for (const char* name : {"b.dat", "A.DAT", "notes.txt", "C.DAT.bak", ".DAT"}) test::WriteFile(dir / name, "x");
  std::filesystem::create_directory(dir / "D.DAT");
  EXPECT_EQ(TrainableFiles(dir.path()), (std::vector<std::string>{"A.DAT", "b.dat"}));
}

TEST(TrainingJob, TheTableTellsAMarketNotTrainedAndAStop) {
  TrainedMarket trained{"GOOD.DAT", {}};
  trained.training.ok = true;
  trained.training.figures.samples = 500;
  trained.training.figures.rmseNetwork = 0.5;
  trained.training.figures.rmseNaive = 1.0;
  trained.training.figures.rmseClose = 0.25;
  trained.training.figures.directionRight = 3;
  trained.training.figures.directionDays = 4;
  trained.training.netFile = "/nets/GOOD.NET";
  TrainedMarket refused{"SHORT.DAT", {}};
  refused.training.message = "SHORT.DAT gives 12 samples";
  // Two results for three requested markets, with the stop flag set, must read "2 of 3"; the
  // column "0.500" is the network's error over the naive one, 0.5 / 1.0.
  const TableView table = TrainingTable({trained, refused}, true, 3);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0], (std::vector<std::string>{"GOOD.DAT", "500", "0.5", "1", "0.500", "0.25", "3 of 4 (75.0%)",
                                                     "/nets/GOOD.NET"}));
  EXPECT_EQ(table.rows[1].back(), "not trained: SHORT.DAT gives 12 samples");
  EXPECT_EQ(table.note.rfind("Stopped after 2 of 3 markets; the networks written are kept. ", 0), 0u) << table.note;
  EXPECT_NE(table.note.find("nothing here says that trading on the networks would earn anything"), std::string::npos);
}

// A neural-net directory that cannot be entered: no network file of the same name elsewhere is
// taken for the market's.
#include <gtest/gtest.h>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

using NetsDirectory = test::ProgramTest;

// The one GOLD.NET lies in the base directory, which is also the current one, while the third
// configured path, base/gone, is not created. A lookup that failed to enter that path and then
// opened the name where it stood would find this file and run it.
TEST_F(NetsDirectory, AMissingNetsDirectoryIsAMissingNetworkFile) {
  test::TempDir base;
  std::filesystem::create_directory(base / "data");
  std::filesystem::create_directory(base / "out");
  test::WriteFile(base / "data/GOLD.DAT", test::SyntheticMarket(80));
  test::WriteFile(base / "GOLD.NET", FormatNetworkFile(nettest::UniformNetwork(0.0f, 1.0f, 3.0f)));
  test::ScopedCwd cwd(base.path());
  TMainWindow& window = Window();
  state_.paths = {base / "data", base / "out", base / "gone"};
  SetMarketList(state_, {"GOLD.DAT"});
  window.SelectionConfirmed();
  window.Command(CM_PREPROCESSDATA);
  // Pre-processing has its own messages; they are dropped so that the comparison below sees just
  // what the neural-net command says.
  platform_.messages.clear();
  window.Command(CM_RUNNEURALNETS);
  EXPECT_EQ(
      platform_.MessageTexts(),
      std::vector<std::string>{"Could not find neural net files. GOLD.NET is not in the neural-net directory " +
                               (base / "gone") + ": Analysis > Train Neural Nets... makes it (orvant-cli train)."});
  // Row 18 is the first row a report prints, so a zero here shows that no network output reached
  // the matrix.
  EXPECT_EQ(state_.HeadFile->Market_Info[18][col::neural], 0.0f);
  EXPECT_FALSE(std::filesystem::exists(base / "out/GOLD.OUT"));
  EXPECT_TRUE(Enabled(CM_RUNNEURALNETS));
  EXPECT_EQ(test::Cwd(), state_.Base_Path);
}

}  // namespace

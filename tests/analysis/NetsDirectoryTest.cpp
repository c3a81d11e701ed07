// A neural-net directory that cannot be entered: no network file of the same name elsewhere is
// taken for the market's.
#include <gtest/gtest.h>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(NetsDirectory, AMissingNetsDirectoryIsAMissingNetworkFile) {
  test::TempDir base;
  std::filesystem::create_directory(base / "data");
  std::filesystem::create_directory(base / "out");
  test::WriteFile(base / "data/GOLD.DAT", test::SyntheticMarket(80));
  test::WriteFile(base / "GOLD.NET", FormatNetworkFile(nettest::UniformNetwork(0.0f, 1.0f, 3.0f)));
  test::ScopedCwd cwd(base.path());
  RecordingPlatform platform;
  ProgramState state;
  TMainWindow window(state, platform, "ORVANT 1.5", TMainWindow::StartUp::Headless);
  state.paths = {base / "data", base / "out", base / "gone"};
  SetMarketList(state, {"GOLD.DAT"});
  window.SelectionConfirmed();
  window.Command(CM_PREPROCESSDATA);
  platform.messages.clear();
  window.Command(CM_RUNNEURALNETS);
  EXPECT_EQ(
      platform.MessageTexts(),
      std::vector<std::string>{"Could not find neural net files. GOLD.NET is not in the neural-net directory " +
                               (base / "gone") + ": Analysis > Train Neural Nets... makes it (orvant-cli train)."});
  EXPECT_EQ(state.HeadFile->Market_Info[18][col::neural], 0.0f);
  EXPECT_FALSE(std::filesystem::exists(base / "out/GOLD.OUT"));
  EXPECT_TRUE(window.GetMenu()->IsEnabled(CM_RUNNEURALNETS));
  EXPECT_EQ(test::Cwd(), state.Base_Path);
}

}  // namespace

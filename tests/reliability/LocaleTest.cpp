// orvant-cli writes the same files and says the same under every locale: a Turkish one (whose
// case folding of i and I differs from English) and a German one (whose decimal point is a
// comma), made by localedef in the test's own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// What one run of the commands wrote and said, in order.
std::string RunAll(const std::string& ws, const std::string& environment) {
  const std::vector<std::string> commands = {
      "import-csv light_oil.csv data/LIGHT_OIL.DAT",
      "analyze --data data --nets nets --out out --json run.json --overview-csv overview.csv ALPHA.DAT BETA.DAT",
      "backtest --data data --nets nets --csv backtest.csv ALPHA.DAT",
      "add-bar --data data BETA.DAT 251231 1.5 2.25 1.25 2",
      "analyze --data data --nets nets --out out MISSING.DAT",
  };
  std::string all;
  for (const std::string& command : commands) {
    std::string out, err;
    const int status =
        test::RunCommand("cd '" + ws + "' && " + environment + " '" ORVANT_CLI "' " + command, &out, &err);
    all += command + " -> " + std::to_string(status) + "\n" + out + err;
  }
  for (const char* file : {"data/LIGHT_OIL.DAT", "run.json", "overview.csv", "backtest.csv", "data/BETA.DAT",
                           "out/ALPHA.OUT", "out/BETA.OUT"})
    all += std::string(file) + ":\n" + (fs::exists(ws + "/" + file) ? test::ReadFile(ws + "/" + file) : "missing\n");
  return all;
}

TEST(Locale, TheCommandLineIsTheSameUnderATurkishAndAGermanLocale) {
  test::TempDir dir;
  const std::string locales = dir / "locales";
  ASSERT_EQ(test::RunCommand("'" ORVANT_SOURCE_DIR "/tests/locales/make-locales.sh' '" + locales + "'"), 0);
  ASSERT_EQ(test::RunCommand("'" ORVANT_CLI "' sample '" + (dir / "template") + "'"), 0);
  std::string csv = "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\n";
  for (int day = 1; day <= 28; ++day)
    csv += "OIL,D,201006" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ",000000,10.5,11.25,9.75,10,100\n";
  test::WriteFile(dir / "template/light_oil.csv", csv);

  const auto fresh = [&](const std::string& name) {
    const std::string ws = dir / name;
    fs::copy(dir / "template", ws, fs::copy_options::recursive);
    return ws;
  };
  const std::string inC = RunAll(fresh("C"), "LC_ALL=C");
  ASSERT_NE(inC.find("import-csv light_oil.csv data/LIGHT_OIL.DAT -> 0"), std::string::npos) << inC;
  for (const std::string& locale : std::vector<std::string>{"tr_TR.UTF-8", "de_DE.UTF-8"}) {
    // The locale is really there: the shell's own printf takes the German comma.
    std::string shown;
    test::RunCommand("LOCPATH='" + locales + "' LC_ALL=" + locale + " /usr/bin/printf '%.1f' 0,5", &shown);
    if (locale == "de_DE.UTF-8") {
      EXPECT_EQ(shown, "0,5");
    }
    EXPECT_EQ(RunAll(fresh(locale), "LOCPATH='" + locales + "' LC_ALL=" + locale), inC) << locale;
  }
}

}  // namespace

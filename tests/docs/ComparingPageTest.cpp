// docs/comparing-with-other-tools.md shows the tables that scripts/compare-indicators measures
// with the built orvant-cli on the real markets, as the script prints them; and the script refuses
// what it cannot measure, naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const char kPage[] = ORVANT_SOURCE_DIR "/docs/comparing-with-other-tools.md";
const char kBegin[] = "<!-- compare-indicators: begin -->\n";
const char kEnd[] = "<!-- compare-indicators: end -->";

int RunScript(const std::string& markets, std::string* out, std::string* err) {
  return test::RunCommand(
      "python3 '" ORVANT_SOURCE_DIR "/scripts/compare-indicators' --cli '" ORVANT_CLI "' --markets '" + markets + "'",
      out, err);
}

TEST(ComparingWithOtherTools, ThePageShowsTheTablesTheScriptMeasures) {
  ASSERT_TRUE(test::RealMarketsPresent());
  std::string out, err;
  ASSERT_EQ(RunScript(test::MarketsDir(), &out, &err), 0) << err;
  const std::string page = test::ReadFile(kPage);
  const auto begin = page.find(kBegin);
  const auto end = page.find(kEnd);
  ASSERT_NE(begin, std::string::npos) << kPage << " has no " << kBegin;
  ASSERT_NE(end, std::string::npos) << kPage << " has no " << kEnd;
  ASSERT_LT(begin, end);
  const std::string shown = page.substr(begin + sizeof(kBegin) - 1, end - begin - (sizeof(kBegin) - 1));
  EXPECT_EQ(shown, out) << "run scripts/compare-indicators and put its output into " << kPage;
  EXPECT_NE(out.find("| RSI (18 days) | Wilder's RSI, 18 days |"), std::string::npos) << out;
}

// Days without any move: ORVANT leaves their rows at 0 and starts %K afresh after them; the
// script leaves them out and follows the same %K.
TEST(ComparingWithOtherTools, AFlatStretchIsLeftOutAndKStartsAfreshAfterIt) {
  ASSERT_TRUE(test::RealMarketsPresent());
  std::istringstream crude(test::ReadFile(test::MarketsDir() + "/CRUDE.DAT"));
  std::string market, line, flatClose;
  for (int number = 0; std::getline(crude, line); ++number) {
    std::istringstream fields(line);
    std::string date, open, high, low, close;
    fields >> date >> open >> high >> low >> close;
    if (number == 399) flatClose = close;
    // Lines 400 to 424 (from 0): 25 days whose open, high, low and close are all one price.
    if (number >= 400 && number < 425)
      line = date + " " + flatClose + " " + flatClose + " " + flatClose + " " + flatClose;
    market += line + "\n";
  }
  test::TempDir dir;
  test::WriteFile(dir / "FLAT.DAT", market);
  std::string out, err;
  ASSERT_EQ(RunScript(dir.path(), &out, &err), 0) << err;
  // The close is unchanged in the 18 days of rows 417 to 424 and the 10-day range is 0 in rows
  // 409 to 424: 16 rows.
  EXPECT_NE(out.find("; 16 rows left out"), std::string::npos) << out;
  std::smatch k;
  const std::regex kRow("\\| %K, begun at 0 in the window's row 18 \\| ([0-9.]+)e-0([0-9]) points \\|");
  ASSERT_TRUE(std::regex_search(out, k, kRow)) << out;
  EXPECT_GE(std::stoi(k[2]), 3) << "ORVANT's %K and the script's differ by " << k[0] << "\n" << out;
}

TEST(ComparingWithOtherTools, WhatCannotBeMeasuredIsRefusedNamingTheFile) {
  ASSERT_TRUE(test::RealMarketsPresent());
  struct Case {
    const char* file;     // written into the markets directory, "" for none
    std::string content;  // of that file
    const char* message;  // a part of the message
  };
  const std::string crude = test::ReadFile(test::MarketsDir() + "/CRUDE.DAT");
  const Case cases[] = {
      {"", "", "no market file"},
      {"SHORT.DAT", crude.substr(0, crude.find("\n", 1000) + 1), "SHORT.DAT: "},
      {"BAD.DAT", "930101 1 2 1 x\n" + crude, "BAD.DAT:1: not a daily bar"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    if (*c.file != '\0') test::WriteFile(dir / c.file, c.content);
    std::string out, err;
    EXPECT_NE(RunScript(dir.path(), &out, &err), 0) << c.file;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.file << ": " << err;
    EXPECT_EQ(out, "") << c.file;
  }
}

}  // namespace

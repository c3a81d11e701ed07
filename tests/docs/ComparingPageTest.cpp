// docs/comparing-with-other-tools.md shows the tables that scripts/compare-indicators measures
// with the built orvant-cli on the real markets, as the script prints them; and the script refuses
// what it cannot measure, naming the file.
#include <gtest/gtest.h>

#include <filesystem>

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

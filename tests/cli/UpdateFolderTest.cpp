// orvant-cli update from a folder of CSV exports in the layouts price sites and trading
// programs write, and the sources file that matches markets with files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/JsonValue.h"
#include "tests/support/TestSupport.h"

namespace {

// What a market file holds before the update: two bars, each a date as YYMMDD and then open, high,
// low and close, with lines ended by CR LF.
const char kFile[] =
    "930601    10.000000    11.000000    9.000000    10.500000\r\n"
    "930602    10.500000    12.000000    10.000000    11.000000\r\n";
// The line the update must append for June 3. The CSV texts below write these prices in several
// ways, such as 1234.5, 1234,5 and "1,234.50", and all must end up in this one form with six
// decimals.
const char kNewLine[] = "930603    1234.500000    1240.000000    1230.250000    1235.750000\r\n";

// Keeps the market files in one folder and the CSV exports in another, both empty at first. A test
// writes what it needs into them, calls Run and then reads out, err and the market files.
class UpdateFolder : public ::testing::Test {
 protected:
  UpdateFolder() {
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(csv);
  }
  // Gives --data and --from in each run, so `args` adds only further options and the names of
  // markets; none named means all of them.
  int Run(const std::string& args) {
    return test::RunCommand("'" ORVANT_CLI "' update --data '" + data + "' --from '" + csv + "' " + args, &out, &err);
  }
  // Must stay above data and csv: members are initialised in the order they are declared, and both
  // paths are built from it.
  test::TempDir base;
  const std::string data = base / "data";
  const std::string csv = base / "csv";
  std::string out, err;
};

TEST_F(UpdateFolder, TheCommonLayoutsOfCsvExports) {
  // Each text holds the bar of June 3, some also bars the file already has; those agree with it
  // and must add nothing. In ADJ the adjusted close differs from the close, so taking the wrong
  // column would show up as a different price.
  const struct {
    std::string market, file, text;
  } layouts[] = {
      {"ADJ", "ADJ.csv",
       "Date,Open,High,Low,Close,Adj Close,Volume\n1993-06-01,10,11,9,10.5,10.4,100\n1993-06-02,10.5,12,10,11,10.9,"
       "100\n1993-06-03,1234.5,1240,1230.25,1235.75,1235,100\n"},
      {"BRACKETS", "brackets.csv",
       "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\nB,D,19930602,000000,10.5,12,10,11,7\n"
       "B,D,19930603,000000,1234.5,1240,1230.25,1235.75,7\n"},
      {"SEMICOLON", "Semicolon.CSV", "Date;Open;High;Low;Close\n1993-06-03;1234,5;1240;1230,25;1235,75\n"},
      {"TABS", "tabs.csv", "Date\tOpen\tHigh\tLow\tClose\n19930603\t1234.5\t1240\t1230.25\t1235.75\n"},
      {"SLASHES", "slashes.csv",
       "\xEF\xBB\xBF"
       "Date,Open,High,Low,Close\r\n6/2/1993,10.5,12,10,11\r\n6/3/1993,1234.5,1240,1230.25,1235.75\r\n"},
      {"QUOTED", "quoted.csv",
       "\"Date\",\"Open\",\"High\",\"Low\",\"Close\"\n\"1993-06-03\",\"1,234.50\",\"1,240.00\",\"1,230.25\",\"1,235."
       "75\"\n"},
      {"NEWEST", "newest.csv",
       "Date,Open,High,Low,Close\n1993-06-03,1234.5,1240,1230.25,1235.75\n1993-06-02,10.5,12,10,11\n"},
  };
  std::string expected;
  for (const auto& layout : layouts) {
    test::WriteFile(data + "/" + layout.market + ".DAT", kFile);
    test::WriteFile(csv + "/" + layout.file, layout.text);
    expected += layout.market + ".DAT: 1 new bar, 930603\n";
  }
  // Both the expected and the printed lines are sorted, so the test does not depend on the order
  // in which the markets are updated.
  std::sort(expected.begin(), expected.end());
  // BRACKETS is matched by the sources file, the others by their names in any letter case.
  test::WriteFile(data + "/sources.txt", "brackets  brackets.csv  # a file of the folder\n");
  // M/D/YYYY dates whose fields are all 12 or less do not tell the order: it is given.
  ASSERT_EQ(Run("--date-order mdy"), 0) << err;
  std::string lines = out;
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, expected);
  // Comparing the whole file shows that the new bar was appended once and that the two old lines
  // kept their bytes.
  for (const auto& layout : layouts)
    EXPECT_EQ(test::ReadFile(data + "/" + layout.market + ".DAT"), kFile + std::string(kNewLine)) << layout.file;
}

TEST_F(UpdateFolder, WhatTheFolderOrTheSourcesFileLacksFailsThatMarketOnly) {
  test::WriteFile(data + "/GOLD.DAT", kFile);
  test::WriteFile(data + "/SILVER.DAT", kFile);
  test::WriteFile(data + "/COPPER.DAT", kFile);
  test::WriteFile(csv + "/gold.csv", "Date,Open,High,Low,Close\n1993-06-03,1234.5,1240,1230.25,1235.75\n");
  // Has a header, but none of the columns needed.
  test::WriteFile(csv + "/copper.csv", "Symbol,Last\nHG,3.5\n");
  // A directory under the name the market's file would have: the match by name succeeds and only
  // the reading fails.
  std::filesystem::create_directory(csv + "/SILVER.csv");
  // Two markets fail and make the status 1, yet GOLD is updated. The messages come in the order of
  // the names, not in the order the files were written above.
  EXPECT_EQ(Run(""), 1);
  EXPECT_EQ(out, "GOLD.DAT: 1 new bar, 930603\n");
  EXPECT_EQ(err,
            "COPPER (copper.csv): the source answered no CSV of daily bars: the header does not name the columns Date, "
            "Open, High, Low and Close; COPPER.DAT was not changed.\n"
            "SILVER (SILVER.csv): could not read " +
                csv + "/SILVER.csv: it is a directory; SILVER.DAT was not changed.\n");
  EXPECT_EQ(test::ReadFile(data + "/SILVER.DAT"), kFile);
  EXPECT_EQ(test::ReadFile(data + "/COPPER.DAT"), kFile);

  // A sources file line that cannot be read stops the run before any market is touched.
  test::WriteFile(data + "/sources.txt", "GOLD ../gold.csv\nSILVER\n");
  // Only GOLD is named, yet the faulty line about SILVER stops the run as well, and both lines are
  // reported at once.
  EXPECT_EQ(Run("GOLD"), 1);
  EXPECT_EQ(err,
            "sources.txt: line 1: the file ../gold.csv must be a file of the folder itself, without a directory\n"
            "sources.txt: line 2: a line names a market and its source: two fields, not 1\n");
  EXPECT_EQ(out, "");
  // This is the state the first run left; the second neither appended the bar again nor took
  // anything away.
  EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"), kFile + std::string(kNewLine));
}

TEST_F(UpdateFolder, DatesThatDoNotTellTheOrderOfDayAndMonthNeedItGiven) {
  test::WriteFile(data + "/GOLD.DAT", kFile);
  // 3/6/1993 is either March 6 or June 3, and the file has no other date that could settle it.
  test::WriteFile(csv + "/GOLD.csv", "Date,Open,High,Low,Close\n3/6/1993,1234.5,1240,1230.25,1235.75\n");
  EXPECT_EQ(Run(""), 1);
  EXPECT_EQ(err,
            "GOLD (GOLD.csv): the source answered no CSV of daily bars: the dates do not tell whether the day or the "
            "month comes first (none has a field above 12, as on line 2 ('3/6/1993')); give the order of day and "
            "month (dmy: day first, mdy: month first); GOLD.DAT was not changed.\n");
  EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"), kFile);
  // With the day first the date is June 3, the day after the last bar held, so the same file now
  // gives one new bar.
  EXPECT_EQ(Run("--date-order dmy"), 0) << err;
  EXPECT_EQ(out, "GOLD.DAT: 1 new bar, 930603\n");
  EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"), kFile + std::string(kNewLine));
}

// --json: the same results as one document; --dry-run writes nothing.
TEST_F(UpdateFolder, TheResultsAsADocumentAndATrialRunThatWritesNothing) {
  test::WriteFile(data + "/GOLD.DAT", kFile);
  test::WriteFile(data + "/SILVER.DAT", kFile);
  // The first bar has a close of 11.5 where the market file has 11, so one run shows both a
  // difference and a new bar. SILVER gets no CSV at all, which makes the status 1 below.
  test::WriteFile(csv + "/GOLD.csv",
                  "Date,Open,High,Low,Close\n1993-06-02,10.5,12,10,11.5\n1993-06-03,1234.5,1240,1230.25,1235.75\n");
  ASSERT_EQ(Run("--dry-run --json"), 1);
  // The status comes from SILVER; GOLD has a new bar to write, and the dry run must still leave
  // its file alone.
  EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"), kFile);
  const std::optional<jsontest::Value> doc = jsontest::Reader(out).Parse();
  ASSERT_TRUE(doc) << out;
  EXPECT_TRUE((*doc)["dryRun"].boolean);
  const jsontest::Value& gold = (*doc)["markets"][0];
  EXPECT_EQ(gold["file"].text, "GOLD.DAT");
  EXPECT_EQ(gold["status"].text, "would change");
  EXPECT_EQ(gold["new"][0].text, "930603");
  // The count is compared through the text of the value, as it is written in the document.
  EXPECT_EQ(gold["differences"]["count"].text, "1");
  // A difference is reported, but the bar in the file is kept: `replaced` is false and the line
  // below says "kept".
  EXPECT_FALSE(gold["differences"]["replaced"].boolean);
  EXPECT_EQ(gold["differences"]["first"][0]["file"].text, "10.5 12 10 11");
  EXPECT_EQ(gold["differences"]["first"][0]["source"].text, "10.5 12 10 11.5");
  EXPECT_FALSE(gold["written"].boolean);
  EXPECT_EQ(gold["line"].text,
            "GOLD.DAT: 1 new bar, 930603; 930602 differs (file 10.5 12 10 11, source 10.5 12 10 11.5), kept (dry run: "
            "not written)");
  const jsontest::Value& silver = (*doc)["markets"][1];
  EXPECT_EQ(silver["status"].text, "failed");
  EXPECT_EQ(silver["message"].text,
            "SILVER (SILVER.csv): there is no file SILVER.csv in " + csv + "; SILVER.DAT was not changed.");
  // With --json a failure is still told on standard error, in the same words as in the document.
  EXPECT_EQ(err, silver["message"].text + "\n");
}

TEST_F(UpdateFolder, UsageErrors) {
  test::WriteFile(data + "/GOLD.DAT", kFile);
  // Each message is compared in full, together with the hint that follows it. The case with --url
  // needs no --from of its own, because Run already gives one.
  const struct {
    std::string args, message;
  } cases[] = {
      {"--retries x", "orvant-cli update: --retries needs a number from 0 to 10, not 'x'\n"},
      {"--timeout 0", "orvant-cli update: --timeout needs a number of seconds above 0, not '0'\n"},
      {"--url http://127.0.0.1/{symbol}", "orvant-cli update: give --from or --url, not both\n"},
      {"--frm x", "orvant-cli update: unknown option '--frm'\n"},
      {"--date-order ymd", "orvant-cli update: --date-order takes dmy or mdy, not 'ymd'\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.args;
    EXPECT_EQ(err, c.message + "Try 'orvant-cli update --help'.\n") << c.args;
  }
  // "--" ends the options: a market may be called what an option is.
  test::WriteFile(data + "/--dry-run.DAT", kFile);
  test::WriteFile(csv + "/--dry-run.csv", "Date,Open,High,Low,Close\n1993-06-03,1234.5,1240,1230.25,1235.75\n");
  // Read as an option, --dry-run would leave the file unwritten and cover every market. Only the
  // one result line for the market of that name shows that it was taken as an operand.
  EXPECT_EQ(Run("-- --dry-run"), 0) << err;
  EXPECT_EQ(out, "--dry-run.DAT: 1 new bar, 930603\n");
  // A market named that has no file fails; the others named are still updated.
  test::WriteFile(csv + "/GOLD.csv", "Date,Open,High,Low,Close\n1993-06-03,1234.5,1240,1230.25,1235.75\n");
  // The unknown name comes first, so GOLD is updated only if the run goes on after it. The
  // lower-case "gold" also shows that markets are found in any letter case.
  EXPECT_EQ(Run("NOSUCH gold"), 1);
  EXPECT_EQ(err, "There is no market file NOSUCH in " + data + ".\n");
  EXPECT_EQ(out, "GOLD.DAT: 1 new bar, 930603\n");
}

}  // namespace

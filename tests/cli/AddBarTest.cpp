#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

const char kGold[] = "930601 1 2 3 4\r\n930614 1 2 3 4\r\n";

class AddBar : public ::testing::Test {
 protected:
  AddBar() {
    std::filesystem::create_directory(data);
    test::WriteFile(data + "/GOLD.DAT", kGold);
  }
  int Run(const std::string& args) {
    out.clear();
    err.clear();
    return test::RunCommand("cd '" + base.path() + "' && '" ORVANT_CLI "' add-bar " + args, &out, &err);
  }
  std::string Gold() const { return test::ReadFile(data + "/GOLD.DAT"); }

  test::TempDir base;
  const std::string data = base / "data";
  std::string out, err;
};

TEST_F(AddBar, AddsTheBarThroughTheAddOperation) {
  ASSERT_EQ(Run("--data data GOLD.DAT 930615 12.5 13 12 12.75"), 0) << err;
  EXPECT_EQ(Gold(), std::string(kGold) + "930615    12.500000    13.000000    12.000000    12.750000\r\n");
  EXPECT_EQ(out, "GOLD.DAT: 930615 appended\n");
  EXPECT_EQ(err, "");
  ASSERT_EQ(Run("GOLD.DAT 930614 2 3 1 2.5 --data " + data), 0) << err;  // --data anywhere, absolute
  EXPECT_EQ(out, "GOLD.DAT: 930614 replaced the bar of the same date\n");
  EXPECT_NE(Gold().find("930614    2.000000    3.000000    1.000000    2.500000\r\n"), std::string::npos);
}

TEST_F(AddBar, ARefusedBarExitsWithOneAndTheMessageOnStandardError) {
  struct Case {
    std::string args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"--data data GOLD.DAT 930531 2 3 1 2",
       "GOLD.DAT: New data not within 60 day window.\norvant-cli add-bar: the window of GOLD.DAT begins at 930601\n"},
      {"--data data SILVER.DAT 930615 2 3 1 2",
       "SILVER.DAT: Improper file name.\norvant-cli add-bar: SILVER.DAT: No such file or directory\n"},
      {"--data . data 930615 2 3 1 2", "data: Improper file name.\norvant-cli add-bar: data: it is a directory\n"},
      {"--data data '  ' 930615 2 3 1 2", "No market selected.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args;
    EXPECT_EQ(err, c.message) << c.args;
    EXPECT_EQ(out, "") << c.args;
    EXPECT_EQ(Gold(), kGold) << c.args;
  }
}

// A bar that is not one, and files the merge would damage: exit 1, the reason, nothing changed.
TEST_F(AddBar, WhatTheMergeWouldDamageIsRefused) {
  const struct {
    std::string file, content, args, message;
  } cases[] = {
      {"GOLD.DAT", kGold, "991332 2 3 1 2", "the date 991332 is not a day of the calendar"},
      {"GOLD.DAT", kGold, "930615 2 1 3 2", "the high 1.000000 is below the low 3.000000"},
      {"GOLD.DAT", kGold, "930615 0 3 0 2", "the open 0.000000 is not above 0"},
      {"GOLD.DAT", kGold, "930615 0.00000001 3 1 2", "the open 0.000000 is not above 0"},
      {"GOLD.DAT", kGold, "930615 10000000 20000000 10000000 10000000", "its line would be longer than 78 characters"},
      {"LONG.DAT", "930601 1 2 3 " + std::string(80, '4') + "\r\n", "930615 2 3 1 2",
       "line 1 is longer than 78 characters"},
      {"HEAD.DAT", "Date Open High Low Close\r\n930601 1 2 3 4\r\n", "930615 2 3 1 2", "line 1 is not a daily bar"},
      {"COMMA.DAT", "930601,1,2,3,4\r\n", "930615 2 3 1 2",
       "line 1 separates its fields with commas, tabs or backslashes, which Add Daily Data does not write"},
  };
  for (const auto& c : cases) {
    test::WriteFile(data + "/" + c.file, c.content);
    EXPECT_EQ(Run("--data data " + c.file + " " + c.args), 1) << c.args;
    const std::string expected = c.message.rfind("line ", 0) == 0
                                     ? "Market file " + c.file + ": " + c.message + "; it was not changed.\n"
                                     : "The new bar was not added: " + c.message + ".\n";
    EXPECT_EQ(err, expected) << c.args;
    EXPECT_EQ(test::ReadFile(data + "/" + c.file), c.content) << c.args;
  }
  // A volume column stays, and so do the digits of every line the merge does not change.
  test::WriteFile(data + "/VOL.DAT", "930601 2251.4 2260 2250 2255 120000\r\n");
  EXPECT_EQ(Run("--data data VOL.DAT 930602 2255 2270 2250 2265.5"), 0) << err;
  EXPECT_EQ(test::ReadFile(data + "/VOL.DAT"),
            "930601 2251.4 2260 2250 2255 120000\r\n"
            "930602    2255.000000    2270.000000    2250.000000    2265.500000\r\n");
}

TEST_F(AddBar, UsageErrorsExitWithTwoAndChangeNothing) {
  for (const char* args : {
           "--data data GOLD.DAT 93o615 1 2 3 4",  // a date that is not digits
           "--data data GOLD.DAT -930615 2 3 1 2",
           "--data data GOLD.DAT 99999999999 2 3 1 2",  // beyond 32 bits
           "--data data GOLD.DAT 930615 12,5 13 12 12.75",
           "--data data GOLD.DAT 930615 1 2 3 x",
           "--data data GOLD.DAT 930615 1 2 3 ''",
           "--data data GOLD.DAT 930615 1 2 3 nan",
           "--data data GOLD.DAT 930615 1 2 3 1e39",  // digits with a point only
           "--data data GOLD.DAT 930615 0x10 2 1 1",
           "--data data GOLD.DAT 930615 inf 2 1 1",
           "--data data GOLD.DAT 930615 -1 2 1 1",
           "--data data GOLD.DAT 930615 1.2.3 2 1 1",
           "--data data GOLD.DAT 930615 1 2 3",
           "GOLD.DAT 930615 1 2 3 4",
           "--data",
           "--data nowhere GOLD.DAT 930615 1 2 3 4",
           "--data data --force GOLD.DAT 930615 2 3 1 2",
       }) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_NE(err.find("orvant-cli add-bar: "), std::string::npos) << args;
    EXPECT_EQ(Gold(), kGold) << args;
  }
}

TEST_F(AddBar, HelpDescribesTheCommand) {
  ASSERT_EQ(Run("--help"), 0);
  EXPECT_EQ(out.rfind("usage: orvant-cli add-bar --data DIR FILE DATE OPEN HIGH LOW CLOSE\n", 0), 0u);
  EXPECT_NE(out.find("Exit status"), std::string::npos);
}

}  // namespace

namespace {

// Run as an ordinary user (tests run as root, who may write anything): a market file the user
// may not write stays as it was, although its directory would let a rename replace it.
TEST_F(AddBar, AFileTheUserMayNotWriteOrNotOwnIsNotReplaced) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0 || !test::OthersCanReach(ORVANT_CLI) || !test::OthersCanReach(base.path()))
    GTEST_SKIP() << "needs root, and a program and test directory another user can reach";
  fs::permissions(base.path(), fs::perms::all);
  fs::permissions(data, fs::perms::all);
  const std::string asNobody = "cd '" + base.path() +
                               "' && setpriv --reuid=65534 --regid=65534 --clear-groups '" ORVANT_CLI
                               "' add-bar --data data GOLD.DAT 930615 2 3 1 2";
  fs::permissions(data + "/GOLD.DAT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(test::RunCommand(asNobody, &out, &err), 1);
  EXPECT_EQ(err, "Could not write market file GOLD.DAT: Permission denied. The file was not changed.\n");
  EXPECT_EQ(Gold(), kGold);
  fs::permissions(data + "/GOLD.DAT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                          fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  // A file that everybody may write but that belongs to another user would become the
  // writer's own through the rename: it is left as it is.
  EXPECT_EQ(test::RunCommand(asNobody, &out, &err), 1);
  EXPECT_EQ(err,
            "Could not write market file GOLD.DAT: its owner and group could not be kept (Operation not "
            "permitted). The file was not changed.\n");
  EXPECT_EQ(Gold(), kGold);
  EXPECT_EQ(fs::status(data + "/GOLD.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                fs::perms::others_read | fs::perms::others_write);
}

}  // namespace

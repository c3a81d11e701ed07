/*
 * Runs the add-bar command as a separate process on a small market file and checks its exit
 * status, both output streams and the file's bytes. Status 0 means the bar was stored, 1 that the
 * operation refused it and 2 that the command line was wrong. The fixture rebuilds the file for
 * each test, while runs inside one test see the changes of the runs before.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

// Written in a shorter form than the command's own output, so any rewrite of the file shows up
// even if the numbers stay equal.
const char kGold[] = "930601 1 2 3 4\r\n930614 1 2 3 4\r\n";

// The member order matters: `data` is built from `base`, so `base` has to be declared first.
class AddBar : public ::testing::Test {
 protected:
  AddBar() {
    std::filesystem::create_directory(data);
    test::WriteFile(data + "/GOLD.DAT", kGold);
  }
  // The shell changes into the base directory first, which makes the relative "--data data" work.
  // The arguments are pasted in unquoted, so a case with a blank or empty argument brings its own
  // quotes.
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
  // Adding a bar rewrites the older bars as well, now with six decimals.
  EXPECT_EQ(Gold(),
            "930601    1.000000    2.000000    3.000000    4.000000\r\n"
            "930614    1.000000    2.000000    3.000000    4.000000\r\n"
            "930615    12.500000    13.000000    12.000000    12.750000\r\n");
  EXPECT_EQ(out, "GOLD.DAT: 930615 appended\n");
  EXPECT_EQ(err, "");
  ASSERT_EQ(Run("GOLD.DAT 930614 2 3 1 2.5 --data " + data), 0) << err;  // --data anywhere, absolute
  EXPECT_EQ(out, "GOLD.DAT: 930614 replaced the bar of the same date\n");
  // The replaced bar carries the new prices, in the same format as the appended one.
  EXPECT_NE(Gold().find("930614    2.000000    3.000000    1.000000    2.500000\r\n"), std::string::npos);
}

TEST_F(AddBar, ARefusedBarExitsWithOneAndTheMessageOnStandardError) {
  struct Case {
    std::string args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"--data data GOLD.DAT 930531 1 2 3 4", "GOLD.DAT: New data not within 60 day window.\n"},
      {"--data data SILVER.DAT 930615 1 2 3 4", "SILVER.DAT: Improper file name.\n"},
      {"--data data '  ' 930615 1 2 3 4", "No market selected.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args;
    EXPECT_EQ(err, c.message) << c.args;
    EXPECT_EQ(out, "") << c.args;
    // Comparing with the original text proves that a refused bar does not even cause the old lines
    // to be reformatted.
    EXPECT_EQ(Gold(), kGold) << c.args;
  }
}

TEST_F(AddBar, UsageErrorsExitWithTwoAndChangeNothing) {
  // The cases cover bad dates, bad prices, a missing argument, a missing or unusable data
  // directory and an unknown option.
  for (const char* args : {
           "--data data GOLD.DAT 93o615 1 2 3 4",  // a date that is not digits
           "--data data GOLD.DAT -930615 1 2 3 4",
           "--data data GOLD.DAT 99999999999 1 2 3 4",  // beyond 32 bits
           "--data data GOLD.DAT 930615 12,5 13 12 12.75",
           "--data data GOLD.DAT 930615 1 2 3 x",
           "--data data GOLD.DAT 930615 1 2 3 ''",
           "--data data GOLD.DAT 930615 1 2 3 nan",
           "--data data GOLD.DAT 930615 1 2 3 1e39",  // too large for the file's precision
           "--data data GOLD.DAT 930615 1 2 3",
           "GOLD.DAT 930615 1 2 3 4",
           "--data",
           "--data nowhere GOLD.DAT 930615 1 2 3 4",
           "--data data --force GOLD.DAT 930615 1 2 3 4",
       }) {
    EXPECT_EQ(Run(args), 2) << args;
    // The message starts with program and command name, unlike the refusals of status 1, which
    // start with the file or the text itself.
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
  // Switching to another user needs root, and that user must be able to reach both the program and
  // the test directory; otherwise the run would fail for unrelated reasons.
  if (::geteuid() != 0 || !test::OthersCanReach(ORVANT_CLI) || !test::OthersCanReach(base.path()))
    GTEST_SKIP() << "needs root, and a program and test directory another user can reach";
  fs::permissions(base.path(), fs::perms::all);
  // With both directories open to everybody, only the mode or the owner of the file itself can be
  // the reason for the refusal.
  fs::permissions(data, fs::perms::all);
  const std::string asNobody = "cd '" + base.path() +
                               "' && setpriv --reuid=65534 --regid=65534 --clear-groups '" ORVANT_CLI
                               "' add-bar --data data GOLD.DAT 930615 1 2 3 4";
  // Read-only for everybody: the first run must fail on the file's mode.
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
  // The mode must survive too, not just the contents.
  EXPECT_EQ(fs::status(data + "/GOLD.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                fs::perms::others_read | fs::perms::others_write);
}

}  // namespace

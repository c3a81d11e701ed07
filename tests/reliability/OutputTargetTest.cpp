// What an output path may name, through orvant-cli: a device, a FIFO, a directory, a link
// planted by another user in a shared directory, another user's file, a full disk, and the
// temporaries that killed writers leave.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include "analysis/NetFileFormat.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/reliability/FaultOps.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The one bar every import here reads. A successful import must turn it into exactly kBar: the
// date 2023-01-03 becomes 230103, each price gets six decimals, and the line ends in CR LF.
const char kCsv[] = "Date,Open,High,Low,Close\n2023-01-03,1,2,0.5,1.5\n";
const char kBar[] = "230103    1.000000    2.000000    0.500000    1.500000\r\n";

// Each test gets its own directory with in.csv in it. Import returns the command's exit status and
// leaves its standard error in err_, so a test checks the status, the message and then what is on
// the disk.
class OutputTarget : public ::testing::Test {
 protected:
  // The root is a parameter so that a derived fixture can place the directory elsewhere; dir_ must
  // exist before in.csv is written into it.
  explicit OutputTarget(const std::string& root = test::TempRoot()) : dir_(root) {
    test::WriteFile(dir_ / "in.csv", kCsv);
  }
  // orvant-cli import-csv of the one-bar CSV file to `out`.
  int Import(const std::string& out, const std::string& prefix = "") {
    err_.clear();
    return test::RunCommand(prefix + "'" ORVANT_CLI "' import-csv '" + (dir_ / "in.csv") + "' '" + out + "'", nullptr,
                            &err_);
  }
  // Uses lstat, not stat, so that a symbolic link is reported as itself. Only this way can a test
  // tell a link that was kept from one replaced by a regular file.
  static struct stat Lstat(const std::string& path) {
    // Zeroed first: if lstat fails, the mode stays 0 and no S_IS... check passes by chance.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
  }

  test::TempDir dir_;
  std::string err_;
};

TEST_F(OutputTarget, ADeviceIsWrittenAsAStreamAndNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  // A private node of the null device: the test never touches the machine's own.
  const std::string node = dir_ / "null";
  ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  fs::create_symlink(node, dir_ / "link");
  // The second round reaches the same node through the link, and the node itself is inspected both
  // times.
  for (const std::string& out : {node, dir_ / "link"}) {
    EXPECT_EQ(Import(out), 0) << out << ": " << err_;
    EXPECT_TRUE(S_ISCHR(Lstat(node).st_mode)) << out;
    // The type alone would also fit another character device; the device number shows that it is
    // still this node.
    EXPECT_EQ(Lstat(node).st_rdev, makedev(1, 3)) << out;
  }
  EXPECT_TRUE(S_ISLNK(Lstat(dir_ / "link").st_mode));
  EXPECT_EQ(test::TempFilesIn(dir_.path()), std::vector<std::string>{});
}

TEST_F(OutputTarget, AFifoTakesTheContentAsAStream) {
  const std::string fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading blocks until a writer opens it, so the reader needs a thread of its
  // own. With the default launch policy it might not start before get(), and the import would have
  // no reader.
  auto reader = std::async(std::launch::async, [&fifo] {
    std::ifstream in(fifo, std::ios::binary);
    // Reads to the end of the stream, which comes when the last writer has closed the FIFO.
    return std::string(std::istreambuf_iterator<char>(in), {});
  });
  EXPECT_EQ(Import(fifo), 0) << err_;
  EXPECT_EQ(reader.get(), kBar);
  EXPECT_TRUE(S_ISFIFO(Lstat(fifo).st_mode));
}

TEST_F(OutputTarget, ADirectoryIsRefusedByName) {
  fs::create_directory(dir_ / "sub");
  EXPECT_EQ(Import(dir_ / "sub"), 1);
  EXPECT_EQ(err_, "Could not write " + (dir_ / "sub") + ": Is a directory.\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "sub"));
}

TEST_F(OutputTarget, AFullDeviceIsAFailure) {
  EXPECT_EQ(Import("/dev/full"), 1);
  EXPECT_EQ(err_, "Could not write /dev/full: No space left on device.\n");

  // The results on standard output are checked through its close, whatever their size.
  fs::create_directories(dir_ / "data");
  fs::create_directories(dir_ / "nets");
  fs::create_directories(dir_ / "out");
  test::WriteFile(dir_ / "data/M.DAT", test::SyntheticMarket(100));
  test::WriteFile(dir_ / "nets/M.NET", FormatNetworkFile(nettest::UniformNetwork(0.0f, 0.0f, 2.0f)));
  const std::string analyze = "cd '" + dir_.path() + "' && '" ORVANT_CLI "' analyze --data data --nets nets --out out ";
  // The same command must succeed with a working output first, so that the failures below can only
  // come from the full device.
  ASSERT_EQ(test::RunCommand(analyze + "M.DAT > /dev/null"), 0);
  for (const char* output : {"--json - M.DAT", "M.DAT"}) {
    EXPECT_EQ(test::RunCommand("{ " + analyze + output + " > /dev/full; }", nullptr, &err_), 1) << output;
    EXPECT_NE(err_.find("orvant-cli: could not write standard output: No space left on device.\n"), std::string::npos)
        << output;
  }
  EXPECT_EQ(test::RunCommand("{ '" ORVANT_CLI "' --help > /dev/full; }"), 1);
}

TEST_F(OutputTarget, ADeletedWorkingDirectoryIsAMessage) {
  fs::create_directory(dir_ / "gone");
  // The shell enters the directory and removes it before starting the program, which then runs in
  // a directory that has no name any more.
  const std::string command = "cd '" + (dir_ / "gone") + "' && rmdir '" + (dir_ / "gone") + "' && '" ORVANT_CLI "' ";
  for (const char* args : {"graph --data . --nets . --out . --market A --png a.png A.DAT",
                           "analyze --data . --nets . --out . A.DAT", "add-bar --data . A.DAT 930615 1 2 1 1"}) {
    // Each run removes the directory, so the next needs it again; in the first round it already
    // exists and this call does nothing.
    fs::create_directory(dir_ / "gone");
    EXPECT_EQ(test::RunCommand(command + args, nullptr, &err_), 1) << args;
    EXPECT_EQ(err_, "orvant-cli: the working directory cannot be used: No such file or directory.\n") << args;
  }
}

// The mode needs no root: every user may give their own files any mode.
TEST_F(OutputTarget, TheModeOfAReplacedFileIsKept) {
  const std::string out = dir_ / "MODE.DAT";
  // 0444 has no write permission even for the owner, and 0751 differs for owner, group and others.
  // The mode goes back to 0600 after each round so that the next one can write the old content.
  for (const mode_t mode : {0600u, 0640u, 0444u, 0751u}) {
    test::WriteFile(out, "old\r\n");
    ASSERT_EQ(::chmod(out.c_str(), mode), 0);
    ASSERT_EQ(Import(out), 0) << err_;
    EXPECT_EQ(test::ReadFile(out), kBar);
    // The mask drops the file type bits and keeps the permissions with the set-user-ID,
    // set-group-ID and sticky bits.
    EXPECT_EQ(Lstat(out).st_mode & 07777, mode) << std::oct << mode;
    ::chmod(out.c_str(), 0600);
  }
}

TEST_F(OutputTarget, TheOwnerGroupAndModeOfAReplacedFileAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const std::string out = dir_ / "SHARED.DAT";
  test::WriteFile(out, "old\r\n");
  ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(out.c_str(), 0664), 0);
  ASSERT_EQ(Import(out), 0) << err_;
  EXPECT_EQ(test::ReadFile(out), kBar);
  // The import runs as root, so a newly made file would belong to root unless the old owner were
  // carried over.
  EXPECT_EQ(Lstat(out).st_uid, 65534u);
  EXPECT_EQ(Lstat(out).st_gid, 65534u);
  EXPECT_EQ(Lstat(out).st_mode & 07777, 0664u);
}

TEST_F(OutputTarget, StaleTemporariesOfKilledWritersAreRemovedByTheNextWrite) {
  // Sets the modification time back after writing, since the write itself would make the file new
  // again.
  const auto age = [this](const std::string& name, int minutes) {
    test::WriteFile(dir_ / name, "left by a killed writer");
    const fs::path path = dir_ / name;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
  };
  // The age limit lies between these two: 11 minutes is old enough to be removed, 1 minute is not.
  age(".orvant-Old123", 11);
  age(".orvant-New123", 1);
  age(".orvant-Busy12", 30);
  // Five characters follow the dash here, six in the names above, so its age of 30 minutes does
  // not matter.
  age(".orvant-other", 30);  // not of the program's pattern
  age("old.csv", 30);
  // The lock lasts as long as this descriptor is open, so it is closed only after the import has
  // run.
  const int busy = ::open((dir_ / ".orvant-Busy12").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);  // a writer at work
  ASSERT_EQ(Import(dir_ / "OUT.DAT"), 0) << err_;
  ::close(busy);
  EXPECT_FALSE(fs::exists(dir_ / ".orvant-Old123"));
  for (const char* kept : {".orvant-New123", ".orvant-Busy12", ".orvant-other", "old.csv", "OUT.DAT"})
    EXPECT_TRUE(fs::exists(dir_ / kept)) << kept;
}

// A shared directory must be one that another user can reach.
class SharedDirectory : public OutputTarget {
 protected:
  SharedDirectory() : OutputTarget(test::TempRootOthersCanReach()) {}
};

TEST_F(SharedDirectory, ALinkPlantedByAnotherUserIsNotFollowed) {
  if (::geteuid() != 0 || !test::OthersCanReach(dir_.path()))
    GTEST_SKIP() << "needs root and a directory another user can reach";
  const std::string shared = dir_ / "shared";
  fs::create_directory(shared);
  // The other user must be able to pass through this directory to reach the shared one.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  // Everyone may create names here, but the sticky bit lets users remove or rename only their own,
  // as in /tmp.
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string secret = dir_ / "private";
  test::WriteFile(secret, "private\n");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  // Run as the other user, ln makes a link that this user owns; the target need not be readable
  // for that.
  ASSERT_EQ(test::RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups ln -s '" + secret + "' '" + shared +
                             "/ALPHA.OUT'"),
            0);
  // Without this owner the refusal below would not be tested.
  ASSERT_EQ(Lstat(shared + "/ALPHA.OUT").st_uid, 65534u);
  EXPECT_EQ(Import(shared + "/ALPHA.OUT"), 1);
  EXPECT_EQ(err_, "Could not write " + shared +
                      "/ALPHA.OUT: it is a symbolic link of another user in a shared directory, which is not "
                      "followed.\n");
  // Root could have written through the link despite mode 0600, so the unchanged content shows
  // that it was not followed.
  EXPECT_EQ(test::ReadFile(secret), "private\n");
  EXPECT_TRUE(S_ISLNK(Lstat(shared + "/ALPHA.OUT").st_mode));

  // The program's own link there is followed: the file it names is replaced and the link kept.
  fs::create_symlink(dir_ / "MINE.DAT", shared + "/MINE.DAT");
  // Same directory, but the link belongs to the user running the import. Its target does not exist
  // until this import creates it.
  EXPECT_EQ(Import(shared + "/MINE.DAT"), 0) << err_;
  EXPECT_EQ(test::ReadFile(dir_ / "MINE.DAT"), kBar);
  EXPECT_TRUE(S_ISLNK(Lstat(shared + "/MINE.DAT").st_mode));
}

}  // namespace

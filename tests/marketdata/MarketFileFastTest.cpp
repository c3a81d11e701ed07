// The fast loader against the plain one: the counting scan of DosTextReader::CountReads against
// a loop of Read, and LoadMarketFiles of both ways over whole market lists, on edge-case and
// random files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/DosTextReader.h"
#include "marketdata/MarketFile.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace {

const std::string kDailyLine = "930104    12.500000    12.750000    12.250000    12.625000\r\n";

std::string Lines(int count, const std::string& line = kDailyLine) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

std::string DatedLines(int count, unsigned firstDate) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::to_string(firstDate + static_cast<unsigned>(i)) + "    1.5    2.25    1.000000    2\r\n";
  return text;
}

struct Case {
  const char* what;
  std::string content;
};

// Files whose reads are easy to get wrong: cuts at 80 characters with carriage returns around
// them, a lone CR, Ctrl-Z, NUL bytes, lines longer than the reader's buffer, the limits of 49
// and 61 reads.
std::vector<Case> EdgeCases() {
  const std::string x79(79, 'x'), x80(80, 'x'), x81(81, 'x');
  return {
      {"empty", ""},
      {"one line feed", "\n"},
      {"carriage returns only", "\r\r\r"},
      {"lines ended by CR alone", Lines(70, "930104 1 2 0.5 1\r")},
      {"79, 80, 81 and 160 characters", x79 + "\n" + x80 + "\n" + x81 + "\n" + std::string(160, 'y') + "\n"},
      {"CR where a read is cut", std::string(79, 'a') + "\r" + "b\r\n" + std::string(80, 'c') + "\r\r\n"},
      {"80 characters and no line feed", x80},
      {"160 characters and no line feed", std::string(160, 'z')},
      {"a long line of CRs and text", std::string(300, '\r') + x81 + std::string(90, '\r') + "\n"},
      {"Ctrl-Z in the middle", DatedLines(70, 930101) + "\x1a" + DatedLines(10, 940101)},
      {"Ctrl-Z at the start", "\x1a" + DatedLines(70, 930101)},
      {"Ctrl-Z after 80 characters", x80 + "\x1a"},
      {"NUL bytes", DatedLines(30, 930101) + std::string("9301\0 1 2 3 4\r\n", 15) + DatedLines(40, 930201)},
      {"a line longer than the buffer",
       DatedLines(20, 930101) + std::string(200000, '7') + "\r\n" + DatedLines(70, 930301)},
      {"47 lines", DatedLines(47, 930101)},
      {"48 lines", DatedLines(48, 930101)},
      {"48 lines, no last line feed", DatedLines(47, 930101) + "930200 1 2 1 2"},
      {"60 lines", DatedLines(60, 930101)},
      {"61 lines", DatedLines(61, 930101)},
      {"5,000 daily lines", DatedLines(5000, 900101)},
  };
}

// A random file of short and long lines, LF, CR LF and lone CR ends, NUL bytes and sometimes a
// Ctrl-Z, with enough good lines to be loaded now and then.
std::string RandomFile(std::mt19937& random) {
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const char* const ends[] = {"\n", "\r\n", "\r", "\r\r\n", ""};
  std::string text;
  const int lines = 20 + pick(150);
  for (int l = 0; l < lines; ++l) {
    const int kind = pick(10);
    if (kind < 6)
      text += std::to_string(930000 + l) + (pick(2) ? "    " : ",") + "2.5 3 1.25 2.75";
    else if (kind == 6)
      text += std::string(70 + pick(100), pick(2) ? ' ' : '5');
    else if (kind == 7)
      text += std::string(pick(6), '\r') + std::string(pick(90), 'q');
    else if (kind == 8)
      text += std::string(
          "93\0"
          "0101 1 2 3 4",
          14);
    text += ends[pick(l % 7 == 0 ? 5 : 2)];
  }
  if (pick(6) == 0) text.insert(text.size() * static_cast<std::size_t>(pick(10)) / 10, "\x1a");
  return text;
}

// The reads of the whole file by Read, each with the offset Tell gave before it.
struct PlainCount {
  std::uint64_t reads = 0;
  std::vector<std::uint64_t> starts;
};

PlainCount CountByRead(const std::string& path) {
  DosTextReader reader;
  EXPECT_TRUE(reader.Open(path));
  PlainCount count;
  while (!reader.Eof()) {
    count.starts.push_back(reader.Tell());
    reader.Read(kMarketReadChars);
    ++count.reads;
  }
  return count;
}

// CountReads against a loop of Read, with the reader's buffer as large as the file and small
// enough to cut lines, carriage returns and the Ctrl-Z at its ends.
void ExpectSameCount(const std::string& path, const std::string& what) {
  const PlainCount plain = CountByRead(path);
  for (const std::size_t buffer : {DosTextReader::kMaxBuffer, std::size_t{64}, std::size_t{113}, std::size_t{4096}}) {
    const std::string how = what + ", buffer " + std::to_string(buffer);
    DosTextReader reader(buffer);
    ASSERT_TRUE(reader.Open(path));
    std::vector<std::uint64_t> ring(kMaxDataRows + 1, ~std::uint64_t{0});
    const std::uint64_t reads = reader.CountReads(kMarketReadChars, ring);
    ASSERT_EQ(reads, plain.reads) << how;
    EXPECT_TRUE(reader.Eof()) << how;
    for (std::uint64_t k = reads > ring.size() ? reads - ring.size() : 0; k < reads; ++k)
      ASSERT_EQ(ring[k % ring.size()], plain.starts[k]) << how << ", read " << k;
    EXPECT_EQ(reader.CountReads(kMarketReadChars, ring), 0u) << how << ": the end was met already";
    // A read from a remembered start gives the text that Read gave there.
    if (reads > 1) {
      DosTextReader plainReader;
      ASSERT_TRUE(plainReader.Open(path));
      std::string expected;
      for (std::uint64_t k = 0; k + 1 < reads; ++k) expected = plainReader.Read(kMarketReadChars);
      reader.Seek(ring[(reads - 2) % ring.size()]);
      EXPECT_EQ(std::string(reader.Read(kMarketReadChars)), expected) << how;
    }
  }
}

// What a loading leaves: the market list, every record, the problems ("FILE: text") and the
// directory.
struct Loaded {
  std::vector<std::string> marketList;
  std::vector<std::string> names;
  std::vector<std::vector<float>> matrices;
  std::vector<std::string> problems;
  std::string cwd;
};

Loaded Load(const std::string& dir, const std::vector<std::string>& files, MarketLoadWay way, unsigned threads = 0) {
  test::ScopedCwd back(test::Cwd());
  ProgramState state;
  state.paths.dataDir = dir;
  FileList* last = nullptr;
  for (const std::string& file : files) {
    FileList* node = state.NewFileNode();
    node->FileName = file;
    (last == nullptr ? state.Head : last->next) = node;
    last = node;
  }
  const Problems problems = LoadMarketFiles(state, way, threads);
  Loaded loaded;
  for (const FileList* node = state.Head; node != nullptr; node = node->next)
    loaded.marketList.push_back(node->FileName);
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next) {
    loaded.names.push_back(record->name);
    const float* cells = &record->Market_Info[0][0];
    loaded.matrices.emplace_back(cells, cells + kMatrixRows * kMatrixCols);
  }
  for (const Problem& problem : problems) loaded.problems.push_back(problem.file + ": " + ProblemText(problem));
  loaded.cwd = test::Cwd();
  return loaded;
}

void ExpectSameResult(const Loaded& fast, const Loaded& plain, const std::string& what) {
  EXPECT_EQ(fast.marketList, plain.marketList) << what;
  EXPECT_EQ(fast.names, plain.names) << what;
  EXPECT_EQ(fast.problems, plain.problems) << what;
  EXPECT_EQ(fast.cwd, plain.cwd) << what;
  ASSERT_EQ(fast.matrices.size(), plain.matrices.size()) << what;
  for (std::size_t r = 0; r < fast.matrices.size(); ++r)
    EXPECT_EQ(std::memcmp(fast.matrices[r].data(), plain.matrices[r].data(), fast.matrices[r].size() * sizeof(float)),
              0)
        << what << ", record " << r;
}

// The fast way on one thread, and with files read ahead by three workers.
void ExpectSameLoad(const std::string& dir, const std::vector<std::string>& files, const std::string& what) {
  const Loaded plain = Load(dir, files, MarketLoadWay::Plain);
  for (const unsigned threads : {1u, 3u})
    ExpectSameResult(Load(dir, files, MarketLoadWay::Fast, threads), plain,
                     what + ", threads " + std::to_string(threads));
}

TEST(MarketFileFast, CountsEveryReadAndItsStartAsReadDoes) {
  test::TempDir dir;
  for (const Case& c : EdgeCases()) {
    test::WriteFile(dir / "M.DAT", c.content);
    ExpectSameCount(dir / "M.DAT", c.what);
  }
  std::mt19937 random(1222);
  for (int round = 0; round < 200; ++round) {
    test::WriteFile(dir / "M.DAT", RandomFile(random));
    ExpectSameCount(dir / "M.DAT", "random file " + std::to_string(round));
  }
}

TEST(MarketFileFast, LoadsEdgeCaseFilesAsThePlainLoader) {
  test::TempDir dir;
  const std::vector<Case> cases = EdgeCases();
  std::vector<std::string> files = {"MISSING.DAT"};
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const std::string name = "E" + std::to_string(c) + ".DAT";
    test::WriteFile(dir / name, cases[c].content);
    ExpectSameLoad(dir.path(), {name}, cases[c].what);
    files.push_back(name);
  }
  // All of them in one market list, refused ones between loaded ones.
  const Loaded all = Load(dir.path(), files, MarketLoadWay::Fast);
  EXPECT_GE(all.names.size(), 5u);
  EXPECT_GE(all.problems.size(), 5u);
  ExpectSameLoad(dir.path(), files, "every edge case in one list");
  // A relative data path, entered again for every market, as the plain loader does.
  test::ScopedCwd parent(dir.path() + "/..");
  const std::string relative = dir.path().substr(dir.path().rfind('/') + 1);
  ExpectSameLoad(relative, files, "a relative data path");
}

TEST(MarketFileFast, LoadsRandomMarketListsAsThePlainLoader) {
  test::TempDir dir;
  std::mt19937 random(2026);
  for (int round = 0; round < 30; ++round) {
    std::vector<std::string> files;
    for (int m = 0; m < 6; ++m) {
      const std::string name = "R" + std::to_string(m) + ".DAT";
      std::string content = RandomFile(random);
      if (m % 2 == 0) content = DatedLines(40 + static_cast<int>(random() % 40), 930101) + content;
      test::WriteFile(dir / name, content);
      files.push_back(name);
    }
    ExpectSameLoad(dir.path(), files, "random list " + std::to_string(round));
  }
  // A list longer than a batch read ahead: loaded, short and missing files in turn.
  std::vector<std::string> files;
  for (int m = 0; m < 600; ++m) {
    const std::string name = "L" + std::to_string(m) + ".DAT";
    if (m % 5 != 4) test::WriteFile(dir / name, DatedLines(m % 5 == 3 ? 30 : 48 + m % 20, 930101));
    files.push_back(name);
  }
  ExpectSameLoad(dir.path(), files, "a long list");
}

}  // namespace

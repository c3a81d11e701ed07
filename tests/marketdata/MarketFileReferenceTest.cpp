#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "marketdata/MarketFile.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace {

// The loader as the C runtime once ran it, on a copy of the file with its carriage returns
// dropped and cut at its Ctrl-Z: fgets into an 81-byte buffer, feof, rewind, strtok, atof.
// Returns false when the file is refused for want of reads.
bool ReferenceLoad(const std::string& path, float (&mi)[kMatrixRows][kMatrixCols]) {
  FILE* hp = std::fopen(path.c_str(), "rb");
  if (hp == nullptr) return false;
  char Buffer[81];
  long N = 0;
  while (!std::feof(hp)) {
    N++;
    if (std::fgets(Buffer, 81, hp) == nullptr) Buffer[0] = '\0';
  }
  if (N < 49) {
    std::fclose(hp);
    return false;
  }
  std::rewind(hp);
  long limit = N;
  if (N > 60) {
    for (long i = 0; i < N - 61; i++) std::fgets(Buffer, 81, hp);
    limit = 60;
  }
  const char* separators = "\\ \n,";
  const int price[4] = {1, 2, 5, 8};
  int n = 0;
  while (n < limit) {
    if (std::fgets(Buffer, 81, hp) == nullptr) Buffer[0] = '\0';
    if (std::feof(hp)) break;
    if (std::strlen(Buffer) < 5) continue;
    char* pointer = std::strtok(Buffer, separators);
    if (pointer == nullptr || !(std::atof(pointer) > 0)) continue;
    mi[n][0] = (float)std::atof(pointer);
    bool refused = false;
    for (int k = 0; k < 4 && !refused; k++) {
      pointer = std::strtok(nullptr, separators);
      if (pointer == nullptr || !(std::atof(pointer) > 0)) {
        mi[n][0] = 0;
        refused = true;
      } else {
        mi[n][price[k]] = (float)(std::atof(pointer) * 32.0);
      }
    }
    if (refused) continue;
    for (int c : {3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}) mi[n][c] = 0;
    n++;
    mi[n][0] = 0;
  }
  std::fclose(hp);
  return true;
}

// A random market file of valid and broken lines, long lines, blank lines, CR LF and LF ends,
// separators of every kind and tabs, sometimes without a last line feed or with a Ctrl-Z.
std::string RandomMarketFile(std::mt19937& random) {
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const char* const fields[] = {"930101", "12.5", "7",     "0",  "-3", "1e2",   ".5", "5.",   "abc",
                                       "3e-1",   "2E+1", "0.000", "+4", "9x", "1.5.5", "-",  "-0.5", "00012"};
  static const char* const separators[] = {" ", "    ", ",", "\\", ", ", "\t", " \t"};
  std::string content;
  const int lines = 30 + pick(120);
  for (int l = 0; l < lines; ++l) {
    const int kind = pick(20);
    std::string line;
    if (kind == 0) {
      line = "";
    } else if (kind == 1) {
      line = std::string(pick(12), ' ');
    } else {
      const bool valid = kind > 6;
      const int count = valid ? 5 : pick(8);
      if (pick(6) == 0) line += separators[pick(5)];
      for (int f = 0; f < count; ++f) {
        if (f > 0) line += separators[valid ? pick(5) : pick(7)];
        if (valid)
          line +=
              f == 0 ? std::to_string(930000 + l) : std::to_string(1 + pick(200)) + "." + std::to_string(pick(1000));
        else
          line += fields[pick(18)];
      }
      if (pick(10) == 0) line += std::string(60 + pick(30), ' ') + (pick(2) ? "930555 1 2 3 4" : "");
    }
    content += line + (pick(4) == 0 ? "\r\n" : "\n");
  }
  if (pick(4) == 0) content += "940000 1 2 0.5 1";  // a last line without a line feed
  if (pick(8) == 0) content.insert(content.size() * (1 + pick(9)) / 10, "\x1a");
  return content;
}

std::string DosView(const std::string& content) {
  std::string text;
  for (char c : content) {
    if (c == '\x1a') break;
    if (c != '\r') text += c;
  }
  return text;
}

TEST(MarketFileReference, LoadsRandomFilesExactlyAsTheCRuntimeReadThem) {
  test::TempDir dir;
  std::mt19937 random(20261222);
  int loaded = 0;
  for (int round = 0; round < 250; ++round) {
    const std::string content = RandomMarketFile(random);
    test::WriteFile(dir / "M.DAT", content);
    test::WriteFile(dir / "ref", DosView(content));
    float expected[kMatrixRows][kMatrixCols] = {};
    const bool accepted = ReferenceLoad(dir / "ref", expected);

    test::LoadedMarkets run(dir.path(), {"M.DAT"});
    const ProgramState& state = run.state;
    ASSERT_EQ(state.HeadFile != nullptr, accepted) << "round " << round;
    if (!accepted) continue;
    ++loaded;
    ASSERT_EQ(std::memcmp(state.HeadFile->Market_Info, expected, sizeof expected), 0) << "round " << round;
  }
  EXPECT_GT(loaded, 120);
}

}  // namespace

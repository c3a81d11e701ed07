// The add operation of the daily data entry on any market file and any bar. The first 20
// bytes of the input are the bar (date, open, high, low, close), the rest is the market file.
// A bar that was taken leaves every line of the head and every line after the window's bars
// as it was (CR LF line ends) and one more bar unless it replaced one; a refused bar leaves
// the file byte for byte as it was.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ProgramState.h"
#include "fuzz/FuzzSupport.h"
#include "marketdata/DailyEntry.h"
#include "platform/recording/RecordingPlatform.h"

namespace {

constexpr std::size_t kBarBytes = 20;

std::unique_ptr<DataList> BarOf(const uint8_t* data) {
  auto bar = std::make_unique<DataList>();
  std::uint32_t date;
  std::memcpy(&date, data, 4);
  bar->date = date % 1000000;  // a keypad date is yymmdd
  float* prices[] = {&bar->open, &bar->high, &bar->low, &bar->close};
  for (int i = 0; i < 4; ++i) {
    float value;
    std::memcpy(&value, data + 4 + 4 * i, 4);
    *prices[i] = std::isfinite(value) ? std::fabs(value) : 1.0f;
  }
  return bar;
}

std::string CrLf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// The reads of 79 characters that the daily entry makes of a file's text.
std::vector<std::string> Reads(const std::string& text) {
  std::vector<std::string> reads;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    end = std::min(end, at + kDailyReadSize);
    reads.push_back(text.substr(at, end - at));
    at = end;
  }
  return reads;
}

struct Expected {
  std::string head, rest;
  std::size_t bars = 0;
};

Expected Split(const std::string& text) {
  const std::vector<std::string> reads = Reads(text);
  // The counting pass also counts the read that meets the end. It holds nothing when the last
  // read ended with a line feed or was a full read: like fgets, a read that stops at its
  // limit does not look further, so only the next one meets the end.
  const bool lastEnded = reads.empty() || reads.back().back() == '\n' || reads.back().size() == kDailyReadSize;
  const std::size_t count = reads.size() + (lastEnded ? 1 : 0);
  const std::size_t headReads = count > kWindowReads ? count - kWindowReads : 0;
  Expected expected;
  std::size_t i = 0;
  for (; i < headReads && i < reads.size(); ++i) expected.head += reads[i];
  DataList bar;
  for (; i < reads.size() && ParseWindowLine(reads[i], bar); ++i) ++expected.bars;
  for (; i < reads.size(); ++i) expected.rest += reads[i];
  return expected;
}

std::size_t CountLines(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kBarBytes) return 0;
  const std::string dir = fuzz::ScratchDir();
  const std::string path = dir + "/M.DAT";
  const std::string old(reinterpret_cast<const char*>(data) + kBarBytes, size - kBarBytes);
  fuzz::WriteBytes(path, old);

  RecordingPlatform platform;
  ProgramState state;
  state.PathBoxData.inputLineData = dir;
  state.Base_Path = dir;
  state.MarketName = "M.DAT";
  state.NewData = BarOf(data);
  const AddResult result = AddNewData(state, platform);
  const AddOutcome outcome = result.outcome;
  FUZZ_CHECK(state.NewData == nullptr, "the add kept its bar");
  const std::string now = fuzz::ReadBytes(path);
  if (!Added(outcome)) {
    FUZZ_CHECK(now == old, "a refused bar changed the market file");
    FUZZ_CHECK(result.problems.size() == 1, "a refusal without its one problem");
    return 0;
  }
  FUZZ_CHECK(result.problems.empty(), "a bar taken with a problem");
  const Expected expected = Split(fuzz::DosText(old));
  const std::string head = CrLf(expected.head);
  const std::string rest = CrLf(expected.rest);
  FUZZ_CHECK(now.compare(0, head.size(), head) == 0, "the head changed:\n" + now);
  FUZZ_CHECK(now.size() >= head.size() + rest.size() && now.compare(now.size() - rest.size(), rest.size(), rest) == 0,
             "the lines after the bars changed:\n" + now);
  const std::string bars = now.substr(head.size(), now.size() - head.size() - rest.size());
  const std::size_t added = outcome == AddOutcome::Replaced ? 0 : 1;
  FUZZ_CHECK(CountLines(bars) == expected.bars + added, "bars lost or gained:\n" + now);
  return 0;
}

// The add operation of the daily data entry on any market file and any bar. The first 20
// bytes of the input are the bar (date, open, high, low, close), the rest is the market file;
// the first byte's lowest bit shapes the bar into one the entry should take (a calendar date,
// prices in their order). A bar that was taken leaves every line of the file as it was (CR LF
// line ends) but the one of the bar it replaced, or gains the new bar's line; the new line is
// the bar's, at most 78 characters, and the bar is one that NewBarRefusal takes. A refused bar
// leaves the file byte for byte as it was, with one message.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ProgramState.h"
#include "fuzz/FuzzSupport.h"
#include "marketdata/DailyEntry.h"
#include "marketdata/NewBar.h"
#include "platform/recording/RecordingPlatform.h"

namespace {

constexpr std::size_t kBarBytes = 20;

std::unique_ptr<DataList> BarOf(const uint8_t* data) {
  auto bar = std::make_unique<DataList>();
  std::uint32_t date;
  std::memcpy(&date, data, 4);
  bar->date = date % 1000000;  // a keypad date is yymmdd
  float prices[4];
  for (int i = 0; i < 4; ++i) {
    float value;
    std::memcpy(&value, data + 4 + 4 * i, 4);
    prices[i] = std::isfinite(value) ? std::fabs(value) : 1.0f;
  }
  if ((data[0] & 1) != 0) {
    bar->date = date / 2 % 100 * 10000 + (1 + date / 200 % 12) * 100 + 1 + date / 2400 % 28;
    std::sort(prices, prices + 4);
    bar->low = prices[0], bar->open = prices[1], bar->close = prices[2], bar->high = prices[3];
  } else {
    bar->open = prices[0], bar->high = prices[1], bar->low = prices[2], bar->close = prices[3];
  }
  return bar;
}

// The lines of a DOS text, without their line feeds; an empty text has none.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The lines of the rewritten file, which ends every line with CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, (end == std::string::npos ? bytes.size() : end) - at));
    at = end == std::string::npos ? bytes.size() : end + 2;
  }
  return lines;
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
  state.paths.dataDir = dir;
  state.Base_Path = dir;
  state.MarketName = "M.DAT";
  state.NewData = BarOf(data);
  const DataList bar = *state.NewData;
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
  FUZZ_CHECK(NewBarRefusal(bar).empty(), "a bar taken that is not one: " + NewBarRefusal(bar));
  const std::vector<std::string> before = TextLines(fuzz::DosText(old));
  const std::vector<std::string> after = CrLfLines(now);
  const std::string added = BarText(bar);
  FUZZ_CHECK(added.size() <= kLongestDailyLine, "a new line too long for one read: " + added);
  if (outcome == AddOutcome::Replaced) {
    FUZZ_CHECK(after.size() == before.size(), "a replacement changed the number of lines:\n" + now);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] == before[i]) continue;
      ++changed;
      FUZZ_CHECK(after[i].compare(0, added.size(), added) == 0, "a replaced line is not the bar's:\n" + after[i]);
      FUZZ_CHECK(after[i].size() <= kLongestDailyLine, "a replaced line too long for one read: " + after[i]);
    }
    FUZZ_CHECK(changed <= 1, "a replacement changed more than one line:\n" + now);
    return 0;
  }
  FUZZ_CHECK(after.size() == before.size() + 1, "lines lost or gained:\n" + now);
  std::size_t at = 0;
  while (at < before.size() && after[at] == before[at]) ++at;
  FUZZ_CHECK(after[at] == added, "the new line is not the bar's:\n" + now);
  for (std::size_t i = at; i < before.size(); ++i)
    FUZZ_CHECK(after[i + 1] == before[i], "a line after the new bar changed:\n" + now);
  return 0;
}

/*
 * Writes and reads the small text record of the days a network was trained on. FormatTrainingRange
 * makes a heading and twelve "key value" lines; ReadTrainingRange takes them apart through
 * TakeField and accepts the record only if the heading, the lines, their number and the network
 * file's checksum all agree. An absent record is told apart from an unusable one, which carries
 * its reason. DateKey turns dates with two-digit years into numbers that can be compared.
 */
#include "analysis/TrainingRange.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "base/CNumbers.h"
#include "base/CalendarDate.h"
#include "base/InputFile.h"

namespace {

// Compared whole with a record's first line, so a changed heading makes the records already
// written unusable.
constexpr const char* kHeading = "ORVANT training range 1";
// A record is a dozen short lines; a network file a few kilobytes.
constexpr std::size_t kLargestRecord = 64 * 1024;
constexpr std::size_t kLargestNetwork = 1024 * 1024;

bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& reason) {
  const InputOpening opening = OpenRegularFile(path);
  if (opening.fd < 0) {
    reason = opening.problem ? opening.problem->detail : "it cannot be opened";
    return false;
  }
  // The result is held until the descriptor is closed, so a failed read does not leave it open.
  const std::optional<Problem> problem = ReadAtMost(opening.fd, limit, bytes, path);
  ::close(opening.fd);
  if (problem) reason = problem->detail;
  return !problem;
}

// A float holds whole numbers exactly up to 16777216, so six-digit dates survive. Leading zeros do
// not: 050103 is written as "50103".
std::string DateText(float date) { return FormatC("%.0f", static_cast<double>(date)); }

bool ParseNumber(const std::string& text, unsigned long long& value) {
  // The digit test keeps out signs and blanks, which strtoull would take. Twenty digits are enough
  // for the largest 64-bit value, but some twenty-digit numbers exceed it; those show only in
  // errno, which is therefore cleared first.
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  value = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0;
}

TrainingRangeRead Unusable(const std::string& path, const std::string& why) {
  TrainingRangeRead read;
  read.state = TrainingRangeRead::State::Unusable;
  read.problem = Problem(ProblemKind::Refused, path, "The training-range record " + path + " " + why + ".");
  return read;
}

// Takes one "key value" line into the record; false for a key it does not know or a bad value.
bool TakeField(const std::string& key, const std::string& value, TrainingRange& range) {
  // The comma stores the value first, then gives the test as the result, so an empty name fails.
  if (key == "network") return range.network = value, !value.empty();
  if (key == "market") return range.market = value, !value.empty();
  unsigned long long number = 0;
  if (key == "network_checksum") {
    // Exactly the form that "%016llx" writes; sixteen hex digits cannot overflow 64 bits.
    if (value.size() != 16 || value.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    range.networkChecksum = std::strtoull(value.c_str(), nullptr, 16);
    return true;
  }
  if (!ParseNumber(value, number)) return false;
  if (key == "first_date" || key == "last_date" || key == "last_target_date") {
    if (number > 999999) return false;
    (key == "first_date"  ? range.firstDate
     : key == "last_date" ? range.lastDate
                          : range.lastTargetDate) = static_cast<float>(number);
    return true;
  }
  if (key == "train_samples") return range.trainSamples = number, true;
  if (key == "validation_samples") return range.validationSamples = number, true;
  if (key == "test_samples") return range.testSamples = number, true;
  if (key == "seed") return range.seed = number, true;
  // Keeps the number within an int for the casts below. A key that matches none of them ends in
  // the final false.
  if (number > 1000000000) return false;
  if (key == "epochs") return range.epochs = static_cast<int>(number), true;
  if (key == "patience") return range.patience = static_cast<int>(number), true;
  return false;
}

}  // namespace

std::string TrainingRangePath(const std::string& netFilePath) { return netFilePath + ".range"; }

std::uint64_t NetworkChecksum(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // The bytes are taken as unsigned, since a negative char would flip the upper bits too. The
  // product wraps at 64 bits, which is part of the hash; any change here disowns every record
  // already written.
  for (const unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

std::string FormatTrainingRange(const TrainingRange& r) {
  std::string text = std::string(kHeading) + "\n";
  text += "network " + r.network + "\n";
  // Padded to sixteen digits because TakeField refuses a shorter checksum.
  text += FormatC("network_checksum %016llx\n", static_cast<unsigned long long>(r.networkChecksum));
  text += "market " + r.market + "\n";
  text += "first_date " + DateText(r.firstDate) + "\n";
  text += "last_date " + DateText(r.lastDate) + "\n";
  text += "last_target_date " + DateText(r.lastTargetDate) + "\n";
  text += "train_samples " + std::to_string(r.trainSamples) + "\n";
  text += "validation_samples " + std::to_string(r.validationSamples) + "\n";
  text += "test_samples " + std::to_string(r.testSamples) + "\n";
  text += "seed " + std::to_string(r.seed) + "\n";
  text += "epochs " + std::to_string(r.epochs) + "\n";
  text += "patience " + std::to_string(r.patience) + "\n";
  return text;
}

TrainingRangeRead ReadTrainingRange(const std::string& netFilePath) {
  const std::string path = TrainingRangePath(netFilePath);
  std::string text, reason;
  // Only a file that does not exist gives the default state Missing. Any other failure goes on to
  // the read, which supplies a reason.
  if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return {};
  if (!ReadSmallFile(path, kLargestRecord, text, reason)) return Unusable(path, "cannot be read: " + reason);
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeading) return Unusable(path, "does not begin with its heading");
  TrainingRangeRead read;
  int fields = 0;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    // Split at the first blank only, so a market name may contain blanks itself.
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || !TakeField(line.substr(0, space), line.substr(space + 1), read.range))
      return Unusable(path, "has a line it cannot read: \"" + line + "\"");
    ++fields;
  }
  // The number of lines FormatTrainingRange writes; a field added there must raise it.
  if (fields != 12) return Unusable(path, "is incomplete");
  std::string network;
  if (!ReadSmallFile(netFilePath, kLargestNetwork, network, reason))
    return Unusable(path, "belongs to a network file that cannot be read: " + reason);
  // Training again or editing the network file changes its bytes, and the dates of the old record
  // then no longer speak for it.
  if (NetworkChecksum(network) != read.range.networkChecksum)
    return Unusable(path, "belongs to another network: " + netFilePath + " changed after it was written");
  read.state = TrainingRangeRead::State::Read;
  return read;
}

long DateKey(float yymmdd) {
  const long date = static_cast<long>(yymmdd);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The remainder by 100 leaves two year digits, also for a date written as 1050103: 105 becomes
  // 5. If FullYear gives 2005 for it, the key is 2005 * 10000 + 103 = 20050103.
  return FullYear(static_cast<int>(date / 10000 % 100), local.tm_year + 1900) * 10000L + date % 10000;
}

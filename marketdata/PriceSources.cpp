/*
 * Finds where a market's prices come from. ReadSourcesFile loads the list in the data directory
 * and ParseSourcesFile turns its lines into entries kept under upper-case market names, which
 * SourceOf looks up with the same folding. ExpandAddress fills in an address template, building
 * the real address and a form for messages side by side. FolderFiles lists a folder once and
 * answers searches by name without regard to letter case.
 */
#include "marketdata/PriceSources.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "base/InputFile.h"

namespace {

// 4 MiB, the limit given to ReadAtMost for the sources file.
constexpr std::size_t kMostSourcesBytes = std::size_t{4} << 20;

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// `end` must be given in lower case, as only `text` is folded before the comparison.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == end;
}

// The words are views into `line`, so they are valid only as long as the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
    // For the last word the search finds no blank and returns npos; the minimum turns that into
    // the line's length.
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// Percent-encoding of everything but the characters an address leaves as they are.
std::string Encoded(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Reading the bytes as unsigned keeps c >> 4 within 0 to 15 for bytes above 127. For example
  // '^', 0x5E, gives digits 5 and 14 and is written "%5E".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::optional<std::string> FromEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // Only a variable that is not set counts as missing; one set to an empty text is returned as
  // that text.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool IsVariableName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(),
                                      [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace

std::string AddressSchemeRefusal(std::string_view addressTemplate) {
  const std::string lower = Lower(addressTemplate.substr(0, 8));
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return {};
  return "the address is neither http:// nor https://";
}

// A line with a problem is reported and skipped while the reading goes on, so one pass gathers the
// problems of the whole file. The caller must look at them before using the entries.
SourcesFile ParseSourcesFile(std::string_view text, const std::string& file) {
  SourcesFile sources;
  int number = 0;
  // `at` moves one past each line feed, so a text that ends in one gives a last empty line, which
  // is skipped. A last line without a line feed sets `at` beyond the size and ends the loop.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    // A '#' starts a comment wherever it stands, even inside a word. The carriage return is
    // dropped afterwards, as it is still there only when no comment was cut off.
    line = line.substr(0, line.find('#'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    const auto problem = [&](const std::string& what) {
      sources.problems.push_back(
          Problem(ProblemKind::Refused, file, file + ": line " + std::to_string(number) + ": " + what, number));
    };
    if (words.size() != 2) {
      problem("a line names a market and its source: two fields, not " + std::to_string(words.size()));
      continue;
    }
    SourceEntry entry;
    entry.value = words[1];
    entry.line = number;
    // Tested before the file endings, so that an address ending in ".csv" is taken as an address.
    // A value that is neither keeps the kind a new entry starts with.
    if (entry.value.find("://") != std::string::npos) {
      entry.kind = SourceKind::Address;
      if (std::string refusal = AddressSchemeRefusal(entry.value); !refusal.empty()) {
        problem(refusal);
        continue;
      }
    } else if (EndsWith(entry.value, ".csv") || EndsWith(entry.value, ".txt")) {
      entry.kind = SourceKind::File;
      if (entry.value.find('/') != std::string::npos || entry.value.find('\\') != std::string::npos ||
          entry.value[0] == '.') {
        problem("the file " + entry.value + " must be a file of the folder itself, without a directory");
        continue;
      }
    }
    const std::string market = Upper(words[0]);
    // The first entry stays and its line is named in the problem. Since names are folded first,
    // "silver" and "SILVER" count as the same market.
    if (sources.entries.count(market) > 0) {
      problem("the market " + market + " is named again (first on line " +
              std::to_string(sources.entries[market].line) + ")");
      continue;
    }
    sources.entries.emplace(market, std::move(entry));
  }
  return sources;
}

SourcesFile ReadSourcesFile(const std::string& dataDir) {
  const std::string path = (std::filesystem::path(dataDir) / kSourcesFileName).string();
  const std::string name(kSourcesFileName);
  std::error_code ec;
  // symlink_status does not follow a link, so a link whose target is gone still counts as present
  // and goes on to be opened. A file that is absent is no problem: the result is empty and markets
  // fall back to their own names.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
  std::string text;
  const InputOpening opened = OpenRegularFile(path);
  std::optional<Problem> problem = opened.problem;
  if (opened.fd >= 0) {
    problem = ReadAtMost(opened.fd, kMostSourcesBytes, text, name);
    ::close(opened.fd);
  }
  if (problem) {
    SourcesFile failed;
    failed.problems.push_back(
        Problem(ProblemKind::Refused, name, "Could not read " + name + ": " + problem->detail + "."));
    return failed;
  }
  return ParseSourcesFile(text, name);
}

// Cuts at the first point: "silver.dat" gives "SILVER", and a name without a point is kept whole.
std::string MarketNameOf(const std::string& fileName) { return Upper(fileName.substr(0, fileName.find('.'))); }

SourceEntry SourceOf(const SourcesFile& sources, const std::string& marketName) {
  const auto found = sources.entries.find(Upper(marketName));
  if (found != sources.entries.end()) return found->second;
  return {SourceKind::Symbol, marketName, 0};
}

// A null `environment` means the process's own variables. Callers must check `refusal` first,
// because a refusal partway leaves both texts cut short.
ExpandedAddress ExpandAddress(std::string_view addressTemplate, const std::string& symbol,
                              EnvironmentLookup environment) {
  if (environment == nullptr) environment = FromEnvironment;
  ExpandedAddress expanded;
  if (std::string refusal = AddressSchemeRefusal(addressTemplate); !refusal.empty()) {
    expanded.refusal = refusal;
    return expanded;
  }
  for (std::size_t at = 0; at < addressTemplate.size();) {
    const char c = addressTemplate[at];
    if (c != '{') {
      expanded.address.push_back(c);
      expanded.shown.push_back(c);
      ++at;
      continue;
    }
    const std::size_t close = addressTemplate.find('}', at);
    const std::string_view field =
        addressTemplate.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1);
    if (close != std::string_view::npos && field == "symbol") {
      expanded.address += Encoded(symbol);
      expanded.shown += Encoded(symbol);
    } else if (close != std::string_view::npos && field.rfind("env:", 0) == 0 && IsVariableName(field.substr(4))) {
      const std::string variable(field.substr(4));
      const std::optional<std::string> value = environment(variable);
      if (!value) {
        expanded.refusal = "the address needs the environment variable " + variable + ", which is not set";
        return expanded;
      }
      // The value goes into the real address only, while the other text gets the placeholder back.
      // Neither is scanned again, so braces in a value are not taken for a field.
      expanded.address += Encoded(*value);
      expanded.shown += "{env:" + variable + "}";
    } else {
      expanded.refusal = "the address holds " + std::string(addressTemplate.substr(at, close - at + 1)) +
                         ", which is neither {symbol} nor {env:NAME}";
      return expanded;
    }
    at = close + 1;
  }
  return expanded;
}

FolderFiles::FolderFiles(const std::string& dir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    byLowerName_[Lower(file)].push_back(file);
  }
  // Sorted so that the choice among names differing only in case does not depend on the order the
  // directory lists them.
  for (auto& [lower, files] : byLowerName_) std::sort(files.begin(), files.end());
}

// The exact spelling wins, otherwise the first in sorted order: with "SI.csv" and "si.csv"
// present, "Si.csv" finds "SI.csv". An empty result means there is none.
std::string FolderFiles::Find(const std::string& name) const {
  const auto found = byLowerName_.find(Lower(name));
  if (found == byLowerName_.end()) return {};
  for (const std::string& file : found->second)
    if (file == name) return file;
  return found->second.front();
}

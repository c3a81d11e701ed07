/*
 * Turns problem records into readable sentences. Each kind has one template in kTexts, found by
 * using the kind as an index, and ProblemText copies it while filling in the problem's file,
 * detail and line. ProblemLine builds on that text and adds the file name where the template has
 * no place for it. A system reason, such as WithSystemReason sets, goes in brackets at the end.
 */
#include "base/Problem.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

struct KindText {
  ProblemKind kind;
  // "{file}" and "{detail}" stand for the problem's file and detail, "{ detail}" for a blank and
  // the detail where there is one (what a text of the old program gains: why, and what to do),
  // "{line}" for "line N: " where the problem has a line.
  std::string_view text;
};

constexpr KindText kTexts[] = {
    {ProblemKind::Refused, "{detail}"},
    {ProblemKind::FileNotFound, "File name not found."},
    {ProblemKind::InsufficientData, "Insufficient data in file.{ detail}"},
    {ProblemKind::NotPreprocessed, "You must pre-process first."},
    {ProblemKind::NetFileUnreadable, "Could not find neural net files.{ detail}"},
    {ProblemKind::ReportNotWritten, "Could not write report file {file}.{ detail}"},
    {ProblemKind::NoMarketSelected, "No market selected."},
    {ProblemKind::ImproperFileName, "Improper file name."},
    {ProblemKind::BeforeWindow, "New data not within 60 day window."},
    {ProblemKind::MarketHoldsNul, "Market file {file} contains a NUL byte; it was not changed."},
    {ProblemKind::MarketDataAfterEnd,
     "Market file {file} holds data after an end-of-file mark (Ctrl-Z); it was not changed."},
    {ProblemKind::MarketReadCut, "Market file {file} could not be read completely; it was not changed."},
    {ProblemKind::MarketNotWritten, "Could not write market file {file}: {detail}. The file was not changed."},
    {ProblemKind::MarketBeingChanged, "{file} is being changed by another program."},
    {ProblemKind::MarketWindowDamaged, "Market file {file}: {detail}; it was not changed."},
    {ProblemKind::NewBarRefused, "The new bar was not added: {detail}."},
    {ProblemKind::ValuesTooLarge, "Values too large to analyse."},
    {ProblemKind::ReportWouldReplace,
     "The report of {detail} would replace the market file {file}, which is in the output directory: "
     "no report was written."},
    {ProblemKind::FileNotRead, "Could not read {file}: {detail}."},
    {ProblemKind::FileTooLarge, "Could not read {file}: {detail}."},
    {ProblemKind::FileNotWritten, "Could not write {file}: {detail}."},
    {ProblemKind::CsvNotImported, "Could not import {file}: {line}{detail}"},
    {ProblemKind::CsvRowLeftOut, "{file}: {line}a row left out with {detail}"},
    {ProblemKind::CsvRowBeforeCentury,
     "{file}: {line}a row left out before {detail}: a two-digit year keeps the days of one century only"},
};

// Evaluated at compile time, so that TemplateOf can index without a search: entry i must hold kind
// i, and the table must end with Last. A kind inserted before Last without its text stops the
// build.
constexpr bool InKindOrder() {
  for (std::size_t i = 0; i < std::size(kTexts); ++i)
    if (static_cast<std::size_t>(kTexts[i].kind) != i) return false;
  return std::size(kTexts) == static_cast<std::size_t>(ProblemKind::Last) + 1;
}
static_assert(InKindOrder(), "one text per problem kind, in the order of the kinds");

// The placeholders of the texts, each with what it stands for in a problem.
struct Placeholder {
  std::string_view name;
  std::string (*text)(const Problem& problem);
};

// Shared by the table and TextNamesFile, so both look for the same spelling.
constexpr std::string_view kFile = "{file}";

constexpr Placeholder kPlaceholders[] = {
    {kFile, [](const Problem& p) { return p.file; }},
    {"{detail}", [](const Problem& p) { return p.detail; }},
    {"{ detail}", [](const Problem& p) { return p.detail.empty() ? std::string() : " " + p.detail; }},
    {"{line}", [](const Problem& p) { return p.line > 0 ? "line " + std::to_string(p.line) + ": " : std::string(); }},
};

const Placeholder* PlaceholderAt(std::string_view form, std::size_t at) {
  // No name is the start of another, so their order does not matter. Near the end of the form
  // substr gives a shorter piece, which simply fails to match.
  for (const Placeholder& placeholder : kPlaceholders)
    if (form.substr(at, placeholder.name.size()) == placeholder.name) return &placeholder;
  return nullptr;
}

std::string_view TemplateOf(ProblemKind kind) { return kTexts[static_cast<std::size_t>(kind)].text; }

}  // namespace

// A code outside IsLimitError, such as ENOENT, leaves the reason as it came.
Problem WithSystemReason(Problem problem, int code) {
  if (IsLimitError(code)) problem.reason = std::strerror(code);
  return problem;
}

bool IsLimitError(int code) {
  switch (code) {
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case EFBIG:
    case ENAMETOOLONG:
    case EROFS:
    case EDQUOT:
      return true;
    default:
      return false;
  }
}

// The template is the bare detail, so the text comes out as given, and with no file ProblemLine
// adds no prefix.
Problem Refusal(std::string_view text) { return Problem(ProblemKind::Refused, "", std::string(text)); }

std::string ProblemText(const Problem& problem) {
  const std::string_view form = TemplateOf(problem.kind);
  std::string text;
  for (std::size_t at = 0; at < form.size();) {
    if (const Placeholder* placeholder = PlaceholderAt(form, at)) {
      text += placeholder->text(problem);
      at += placeholder->name.size();
    } else {
      text += form[at++];
    }
  }
  if (!problem.reason.empty()) text += " (" + problem.reason + ")";
  return text;
}

// Looks at the template, not the finished text, so "{file}" inside a detail does not count.
bool TextNamesFile(const Problem& problem) { return TemplateOf(problem.kind).find(kFile) != std::string_view::npos; }

std::string ProblemLine(const Problem& problem) {
  const std::string text = ProblemText(problem);
  // FileNotFound for a.dat becomes "a.dat: File name not found.", while FileNotRead already names
  // its file and gets no prefix.
  return problem.file.empty() || TextNamesFile(problem) ? text : problem.file + ": " + text;
}

// Keeps the order of the problems and leaves out the file prefix that ProblemLine would add.
std::vector<std::string> ProblemTexts(const Problems& problems) {
  std::vector<std::string> texts;
  for (const Problem& problem : problems) texts.push_back(ProblemText(problem));
  return texts;
}

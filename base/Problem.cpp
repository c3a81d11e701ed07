#include "base/Problem.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

struct KindText {
  ProblemKind kind;
  // "{file}" and "{detail}" stand for the problem's file and detail, "{ detail}" for a blank and
  // the detail where there is one (what a text of the old program gains: why, and what to do),
  // "{line}" for "line N: " where the problem has a line.
  std::string_view text;
};

constexpr std::array kTexts = {
    KindText{ProblemKind::Refused, "{detail}"},
    KindText{ProblemKind::FileNotFound, "File name not found."},
    KindText{ProblemKind::InsufficientData, "Insufficient data in file.{ detail}"},
    KindText{ProblemKind::NotPreprocessed, "You must pre-process first."},
    KindText{ProblemKind::NetFileUnreadable, "Could not find neural net files.{ detail}"},
    KindText{ProblemKind::ReportNotWritten, "Could not write report file {file}.{ detail}"},
    KindText{ProblemKind::NoMarketSelected, "No market selected."},
    KindText{ProblemKind::ImproperFileName, "Improper file name."},
    KindText{ProblemKind::BeforeWindow, "New data not within 60 day window."},
    KindText{ProblemKind::MarketHoldsNul, "Market file {file} contains a NUL byte; it was not changed."},
    KindText{ProblemKind::MarketDataAfterEnd,
             "Market file {file} holds data after an end-of-file mark (Ctrl-Z); it was not changed."},
    KindText{ProblemKind::MarketReadCut, "Market file {file} could not be read completely; it was not changed."},
    KindText{ProblemKind::MarketNotWritten, "Could not write market file {file}: {detail}. The file was not changed."},
    KindText{ProblemKind::MarketBeingChanged, "{file} is being changed by another program."},
    KindText{ProblemKind::MarketWindowDamaged, "Market file {file}: {detail}; it was not changed."},
    KindText{ProblemKind::NewBarRefused, "The new bar was not added: {detail}."},
    KindText{ProblemKind::ValuesTooLarge, "Values too large to analyse."},
    KindText{ProblemKind::ReportWouldReplace,
             "The report of {detail} would replace the market file {file}, which is in the output directory: "
             "no report was written."},
    KindText{ProblemKind::FileNotRead, "Could not read {file}: {detail}."},
    KindText{ProblemKind::FileTooLarge, "Could not read {file}: {detail}."},
    KindText{ProblemKind::FileNotWritten, "Could not write {file}: {detail}."},
    KindText{ProblemKind::CsvNotImported, "Could not import {file}: {line}{detail}"},
    KindText{ProblemKind::CsvRowLeftOut, "{file}: {line}a row left out with {detail}"},
    KindText{ProblemKind::CsvRowBeforeCentury,
             "{file}: {line}a row left out before {detail}: a two-digit year keeps the days of one century only"},
};

constexpr bool InKindOrder() {
  for (std::size_t i = 0; i < kTexts.size(); ++i)
    if (static_cast<std::size_t>(kTexts[i].kind) != i) return false;
  return kTexts.size() == static_cast<std::size_t>(ProblemKind::Last) + 1;
}
static_assert(InKindOrder(), "one text per problem kind, in the order of the kinds");

constexpr std::string_view kFile = "{file}";
constexpr std::string_view kDetail = "{detail}";
constexpr std::string_view kLine = "{line}";
constexpr std::string_view kMoreDetail = "{ detail}";

std::string_view TemplateOf(ProblemKind kind) { return kTexts[static_cast<std::size_t>(kind)].text; }

}  // namespace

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

Problem Refusal(std::string_view text) { return Problem(ProblemKind::Refused, "", std::string(text)); }

std::string ProblemText(const Problem& problem) {
  const std::string_view form = TemplateOf(problem.kind);
  std::string text;
  for (std::size_t at = 0; at < form.size();) {
    if (form.substr(at, kFile.size()) == kFile) {
      text += problem.file;
      at += kFile.size();
    } else if (form.substr(at, kDetail.size()) == kDetail) {
      text += problem.detail;
      at += kDetail.size();
    } else if (form.substr(at, kMoreDetail.size()) == kMoreDetail) {
      if (!problem.detail.empty()) text += " " + problem.detail;
      at += kMoreDetail.size();
    } else if (form.substr(at, kLine.size()) == kLine) {
      if (problem.line > 0) text += "line " + std::to_string(problem.line) + ": ";
      at += kLine.size();
    } else {
      text += form[at++];
    }
  }
  if (!problem.reason.empty()) text += " (" + problem.reason + ")";
  return text;
}

bool TextNamesFile(const Problem& problem) { return TemplateOf(problem.kind).find(kFile) != std::string_view::npos; }

std::string ProblemLine(const Problem& problem) {
  const std::string text = ProblemText(problem);
  return problem.file.empty() || TextNamesFile(problem) ? text : problem.file + ": " + text;
}

std::vector<std::string> ProblemTexts(const Problems& problems) {
  std::vector<std::string> texts;
  for (const Problem& problem : problems) texts.push_back(ProblemText(problem));
  return texts;
}

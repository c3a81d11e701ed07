#include "marketdata/CsvImportJob.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <sstream>

#include "base/FileLock.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "base/SafeWrite.h"
#include "platform/Platform.h"

namespace {

constexpr char kCaption[] = "Import CSV";
constexpr std::size_t kPreviewRows = 10;

std::string DefaultTarget(const std::string& file) {
  std::string name = std::filesystem::path(file).stem().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return (name.empty() ? std::string("MARKET") : name) + ".DAT";
}

std::string ColumnsLine(const CsvImportResult& result) {
  static const char* const kRoles[] = {"date", "open", "high", "low", "close"};
  std::string line = "Columns: ";
  for (std::size_t i = 0; i < result.columns.size() && i < 5; ++i)
    line += std::string(i > 0 ? ", " : "") + kRoles[i] + " = \"" + result.columns[i].first + "\" (column " +
            std::to_string(result.columns[i].second) + ")";
  return line;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

// A bare file name the data directory can hold: no directory part, not "." or "..".
bool IsMarketFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

ImportPreview MakeImportPreview(const std::string& file, const CsvImportResult& result) {
  ImportPreview preview;
  preview.file = file;
  preview.target = DefaultTarget(file);
  preview.facts = {ColumnsLine(result), "Date form: " + Joined(result.dateForms),
                   "Separator: " + SeparatorName(result.separator),
                   "Daily bars: " + std::to_string(result.bars) + ", from " + std::to_string(result.firstYear) +
                       " to " + std::to_string(result.lastYear)};
  preview.headings = {"Date", "Open", "High", "Low", "Close"};
  std::istringstream lines(result.content);
  std::string line;
  while (preview.firstRows.size() < kPreviewRows && std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string field; fields >> field;) row.push_back(field);
    preview.firstRows.push_back(row);
  }
  preview.dropped = result.notes;
  return preview;
}

void ImportCsvFile(TWindow& owner, const std::string& file) {
  Platform& platform = owner.GetPlatform();
  std::string csv, reason;
  if (!ReadCsvFile(file, csv, reason)) {
    owner.ShowRefusal("Could not read " + file + ": " + reason + ".");
    return;
  }
  const CsvImportResult result = ConvertCsv(csv);
  if (!result.ok) {
    owner.ShowRefusal("Could not import " + file + ": " + result.error + "; nothing was written.");
    return;
  }
  ImportPreview preview = MakeImportPreview(file, result);
  const ProgramState& state = owner.State();
  const std::string directory = DirectoryOf(state.Base_Path, state.paths.dataDir);
  for (;;) {
    std::string target = preview.target;
    if (!platform.ConfirmImport(&owner, preview, target)) return;  // cancelled: nothing written
    preview.target = target = Trimmed(target);
    if (!IsMarketFileName(target)) {
      owner.ShowRefusal("\"" + target + "\" is not a file name for the data directory " + directory + ".");
      continue;
    }
    const std::string path = directory + "/" + target;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 &&
        !platform.AskYesNo(&owner, path + " already exists. Replace it?", kCaption))
      continue;
    WriterLock lock;
    if (lock.Acquire(path) == LockOutcome::Busy) {
      owner.ShowRefusal(BeingChangedMessage(path));
      return;
    }
    if (const std::optional<Problem> problem = ReplaceFile(path, result.content, SyncPolicy::Synced)) {
      owner.ShowRefusal(ProblemText(*problem));
      return;
    }
    owner.ShowInformation(ImportedText(path, result));
    return;
  }
}

void ImportCsvFiles(TWindow& owner) {
  const std::vector<std::string> files =
      owner.GetPlatform().ChooseFilesToOpen(&owner, kCaption, "CSV files (*.csv *.CSV *.txt *.TXT);;All files (*)");
  for (const std::string& file : files) ImportCsvFile(owner, file);
}

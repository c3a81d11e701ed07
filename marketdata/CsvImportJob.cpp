/*
 * Takes CSV files from the file dialog to market files in the data directory, one after the other.
 * For each file ImportCsvFile reads the bytes, converts them, and loops over preview, name check
 * and replace question until the user cancels, a refusal ends it or the file is written. The
 * content is complete in memory before the first question, and it is written only after the last
 * one, under a lock.
 */
#include "marketdata/CsvImportJob.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "base/FileLock.h"
#include "base/Paths.h"
#include "base/ProgramState.h"
#include "base/SafeWrite.h"
#include "marketdata/CsvText.h"
#include "platform/Platform.h"

namespace {

constexpr char kCaption[] = "Import CSV";
constexpr std::size_t kPreviewRows = 10;

std::string DefaultTarget(const std::string& file) {
  // Only the last extension goes: prices/eurusd.csv gives EURUSD.DAT, and a.b.csv gives A.B.DAT.
  std::string name = std::filesystem::path(file).stem().string();
  // ASCII upper case, whatever the user's locale (a Turkish one would make "i" no "I").
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return (name.empty() ? std::string("MARKET") : name) + ".DAT";
}

// A bare file name the data directory can hold: no directory part, not "." or "..".
bool IsMarketFileName(const std::string& name) {
  // The name is later joined to the data directory with a slash, so a slash within it could lead
  // to another directory.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

const DateOrder kPreviewDateOrders[2] = {DateOrder::DayFirst, DateOrder::MonthFirst};

ImportPreview MakeImportPreview(const std::string& file, const CsvImportResult& result) {
  ImportPreview preview;
  preview.file = file;
  preview.target = DefaultTarget(file);
  preview.facts = RecognisedFacts(result);
  preview.headings = {"Date", "Open", "High", "Low", "Close"};
  // The rows are taken from the content to be written, not from the bars, so the preview shows the
  // dates and prices as the market file will hold them.
  std::istringstream lines(result.content);
  std::string line;
  while (preview.firstRows.size() < kPreviewRows && std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> row;
    // Splitting at white space also drops the CR that getline leaves at the end of the line.
    for (std::string field; fields >> field;) row.push_back(field);
    preview.firstRows.push_back(row);
  }
  preview.dropped = LeftOutNotes(result.leftOut);
  return preview;
}

namespace {

// Why `file` cannot be imported, as the desktop says it.
std::string RefusalText(const CsvImportResult& result) {
  // Dereferences the refusal, so call it only when result.ok() is false.
  return ProblemText(*result.read.refusal) + "; nothing was written.";
}

}  // namespace

void ImportCsvFile(TWindow& owner, const std::string& file) {
  Platform& platform = owner.GetPlatform();
  std::string csv;
  if (const std::optional<Problem> problem = ReadCsvFile(file, csv)) {
    owner.ShowRefusal(ProblemText(*problem));
    return;
  }
  CsvImportResult result = ConvertCsv(csv, file);
  ImportPreview preview;
  if (result.read.needsDateOrder) {
    // The dates do not tell the order: the preview asks, each choice converted anew.
    preview = MakeImportPreview(file, ConvertCsv(csv, file, {kPreviewDateOrders[0]}));
    preview.dateOrders = {"day first (31/01/2024)", "month first (01/31/2024)"};
    // Captures csv, file, result and preview by reference, so it must not be called after
    // ImportCsvFile returns. Each choice replaces result, which is what gets written; the preview
    // passed in only receives the new texts.
    preview.chooseDateOrder = [&](ImportPreview& shown, int choice) {
      result = ConvertCsv(csv, file, {kPreviewDateOrders[choice == 1 ? 1 : 0]});
      const ImportPreview fresh = MakeImportPreview(file, result);
      shown.facts = fresh.facts;
      shown.firstRows = fresh.firstRows;
      shown.dropped = fresh.dropped;
      preview.dateOrder = choice;  // asked again, the preview shows the order chosen
    };
  } else if (!result.ok()) {
    owner.ShowRefusal(RefusalText(result));
    return;
  } else {
    preview = MakeImportPreview(file, result);
  }
  const ProgramState& state = owner.State();
  const std::string directory = DirectoryOf(state.Base_Path, state.paths.dataDir);
  for (;;) {
    std::string target = preview.target;
    if (!platform.ConfirmImport(&owner, preview, target)) return;  // cancelled: nothing written
    // When the order was open, result is still the refused first conversion until chooseDateOrder
    // has run, and the order chosen may be refused as well. Either way the import ends here.
    if (!result.ok()) {
      owner.ShowRefusal(RefusalText(result));
      return;
    }
    // Trimmed before the check, so a name of blanks counts as empty. Storing it in the preview
    // offers the user's own name again after a continue.
    preview.target = target = Trimmed(target);
    if (!IsMarketFileName(target)) {
      owner.ShowRefusal("\"" + target + "\" is not a file name for the data directory " + directory + ".");
      continue;
    }
    const std::string path = directory + "/" + target;
    struct stat info {};
    // lstat does not follow symbolic links, so a link whose target is gone still counts as
    // existing and brings up the question. Answering no leads back to the preview, where another
    // name can be given.
    if (::lstat(path.c_str(), &info) == 0 &&
        !platform.AskYesNo(&owner, path + " already exists. Replace it?", kCaption))
      continue;
    // Taken only after the questions, so that no lock is held while a dialog waits; its scope
    // reaches past ReplaceFile.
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
  // A cancel or refusal returns from ImportCsvFile alone, and the next file still gets its turn.
  for (const std::string& file : files) ImportCsvFile(owner, file);
}

#include "app/cli/RoadReports.h"

#include <utility>

#include "app/cli/JsonText.h"
#include "reports/BasicReport.h"

namespace {

// Whether Run Neural Nets evaluated `record`'s network: the run leaves the shared cursor on the
// first market whose network file was missing (null after a complete run), and evaluates the
// markets before it.
bool Evaluated(const ProgramState& state, const AnalData& record) {
  for (const AnalData* r = state.HeadFile; r != nullptr; r = r->next) {
    if (r == state.CurrFile) return false;
    if (r == &record) return true;
  }
  return false;
}

// The market file of `record`: after preprocessing the market list and the analysis list name
// the same markets in the same order.
const FileList* MarketFile(const ProgramState& state, const AnalData& record) {
  const FileList* node = state.Head;
  for (const AnalData* r = state.HeadFile; r != nullptr && node != nullptr; r = r->next, node = node->next)
    if (r == &record) return node;
  return nullptr;
}

// The report as the dialog shows it: a label and a value per row.
std::string ReportText(const BasicReport& report) {
  if (!report.refusals.empty()) return "  Basic report: " + report.refusals.back() + "\n";
  const std::pair<const char*, const std::string*> rows[] = {
      {"Market:", &report.market},
      {"General Trend:", &report.trend},
      {report.thirdLabel.c_str(), &report.third},
      {"Short-term Outlook:", &report.outlook},
      {"Trailing Stop Loss:", &report.stopLoss},
  };
  std::string text = "  Basic report\n";
  for (const auto& [label, value] : rows) {
    std::string line = std::string("    ") + label;
    line.append(line.size() < 26 ? 26 - line.size() : 1, ' ');
    text += line + *value + "\n";
  }
  return text;
}

}  // namespace

std::string BasicReportJson(const BasicReport& report) {
  const std::pair<const char*, const std::string*> fields[] = {
      {"market", &report.market}, {"trend", &report.trend},     {"third_label", &report.thirdLabel},
      {"third", &report.third},   {"outlook", &report.outlook}, {"stop_loss", &report.stopLoss},
  };
  std::string json = "{";
  for (const auto& [name, text] : fields) {
    if (json.size() > 1) json += ", ";
    json += JsonString(name) + ": " + JsonString(*text);
  }
  return json + "}";
}

MarketOutput MakeBasicReport(AnalysisRoad& road, AnalData& record) {
  MarketOutput output;
  const ProgramState& state = road.State();
  const FileList* file = MarketFile(state, record);
  if (file == nullptr || !Evaluated(state, record)) return output;
  // As the report dialog computes it for the market's file name: the first record of that name.
  const BasicReport report = MakeBasicReport(state, file->FileName);
  for (const std::string& refusal : report.refusals) road.Tell({Refusal(refusal)});
  output.basicReportJson = BasicReportJson(report);
  output.basicReportText = ReportText(report);
  return output;
}

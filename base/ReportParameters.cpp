#include "base/ReportParameters.h"

bool FindReportParameter(std::string_view name, ReportParameter& parameter) {
  for (std::size_t i = 0; i < kReportParameterCount; ++i) {
    if (name != kReportParameters[i].name) continue;
    parameter = static_cast<ReportParameter>(i);
    return true;
  }
  return false;
}

std::string ReportParameterNames() {
  std::string names;
  for (const ReportParameterInfo& parameter : kReportParameters)
    names += std::string(names.empty() ? "" : ", ") + parameter.name;
  return names;
}

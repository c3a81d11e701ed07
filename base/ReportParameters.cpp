/*
 * Looks up report parameters by name or enum value. The enum, kReportParameters and kFields share
 * one order, so a change to one must be made in all three.
 */
#include "base/ReportParameters.h"

bool FindReportParameter(std::string_view name, ReportParameter& parameter) {
  for (std::size_t i = 0; i < kReportParameterCount; ++i) {
    if (name != kReportParameters[i].name) continue;
    // The table index is the enum value: "neutup" is at index 2, which is NeutralUpper. An unknown
    // name leaves `parameter` untouched.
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

std::int16_t& ParameterOf(ReportLimits& limits, ReportParameter parameter) {
  // In the order of ReportParameter.
  static constexpr std::int16_t ReportLimits::*kFields[kReportParameterCount] = {
      &ReportLimits::sideup, &ReportLimits::sidedwn, &ReportLimits::neutup,  &ReportLimits::neutdn,
      &ReportLimits::strstd, &ReportLimits::ststd,   &ReportLimits::stopstd,
  };
  return limits.*kFields[static_cast<std::size_t>(parameter)];
}

#pragma once
// The seven limits the basic report grades against, written once: their names (the program
// state's fields, and the names orvant-cli's --param takes), the captions of their buttons in
// "Reporting Parameters", and their values when the program starts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// In the order of the table below.
enum class ReportParameter { SidewaysUpper, SidewaysLower, NeutralUpper, NeutralLower, Strength, Neural, StopLoss };
inline constexpr std::size_t kReportParameterCount = 7;

struct ReportParameterInfo {
  const char* name;
  const char* caption;
  std::int16_t start;
};

inline constexpr std::array<ReportParameterInfo, kReportParameterCount> kReportParameters = {{
    {.name = "sideup", .caption = "Sideways Upper Limit (%):", .start = 65},
    {.name = "sidedwn", .caption = "Sideways Lower Limit (%):", .start = 35},
    {.name = "neutup", .caption = "Neutral Upper Limit (%):", .start = 70},
    {.name = "neutdn", .caption = "Neutral Lower Limit (%):", .start = 30},
    {.name = "strstd", .caption = "Strength Std. Dev.:", .start = 1},
    {.name = "ststd", .caption = "Neural Std. Dev.:", .start = 1},
    {.name = "stopstd", .caption = "Stop Loss Std. Dev.:", .start = 2},
}};

constexpr const ReportParameterInfo& InfoOf(ReportParameter parameter) {
  return kReportParameters[static_cast<std::size_t>(parameter)];
}

// The values of the seven parameters, by their names, from their start values on. 16-bit on
// purpose: the parameter keypad shows their wrap-around.
struct ReportLimits {
  std::int16_t sideup = InfoOf(ReportParameter::SidewaysUpper).start;
  std::int16_t sidedwn = InfoOf(ReportParameter::SidewaysLower).start;
  std::int16_t neutup = InfoOf(ReportParameter::NeutralUpper).start;
  std::int16_t neutdn = InfoOf(ReportParameter::NeutralLower).start;
  std::int16_t strstd = InfoOf(ReportParameter::Strength).start;
  std::int16_t ststd = InfoOf(ReportParameter::Neural).start;
  std::int16_t stopstd = InfoOf(ReportParameter::StopLoss).start;
};

// The field of `limits` that holds `parameter`.
std::int16_t& ParameterOf(ReportLimits& limits, ReportParameter parameter);

// The parameter named `name`; false for an unknown name.
bool FindReportParameter(std::string_view name, ReportParameter& parameter);

// The names of the parameters, separated by ", ".
std::string ReportParameterNames();

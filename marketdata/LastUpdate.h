#pragma once
// When the market files of a data directory were last updated: the end of the last update run
// in which no market failed, kept in the data directory itself (so that it goes with the data,
// whichever program ran the update), in the file .orvant-last-update: one line,
// "YYYY-MM-DD HH:MM:SS UTC".
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

constexpr std::string_view kLastUpdateFileName = ".orvant-last-update";

// Keeps `when` (now by default) as the last update of `dataDir`; false with the reason when the
// file could not be written.
bool RecordLastUpdate(const std::string& dataDir, std::string* error = nullptr, std::time_t when = std::time(nullptr));

// The last update of `dataDir`, when one was kept and can be read.
std::optional<std::time_t> LastUpdateOf(const std::string& dataDir);

// The time as the file and the status bar write it: "2027-01-02 17:40:12 UTC".
std::string LastUpdateText(std::time_t when);

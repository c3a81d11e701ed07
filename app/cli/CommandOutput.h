#pragma once
// Writing a command's results to the file its options name.
#include <string>

// Writes `text` to `path`, or to standard output when `path` is "-". On failure says so on
// standard error ("Could not write NAME: REASON.", NAME being `shownAs` when given: the path as
// the user wrote it) and returns false.
bool WriteCommandOutput(const std::string& path, const std::string& text, const std::string& shownAs = {});

// A picture size "WxH", each a whole number from 16 to 8192.
bool ParsePictureSize(const std::string& text, int& width, int& height);

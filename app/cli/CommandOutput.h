#pragma once
// Writing a command's results to the file its options name.
#include <string>
#include <string_view>

#include "base/SafeWrite.h"

// A command's results written piece by piece, never held whole: to the file `path` through a
// replacement, which takes the file's place at Commit (a writer that ends before leaves the old
// file as it was), or to standard output when `path` is "-". On a failure each step says so on
// standard error ("Could not write NAME: REASON.", NAME being `shownAs` when given: the path as
// the user wrote it) and returns false, and so does every later step, without a word more; a
// failure of standard output is told as the program ends.
class CommandOutputWriter {
 public:
  bool Open(const std::string& path, const std::string& shownAs = {});
  bool Write(std::string_view piece);
  bool Commit();

 private:
  bool Told(std::optional<Problem> problem);

  FileReplacement file_;
  bool toStandardOutput_ = false;
  bool failed_ = false;
  std::string shownAs_;
};

// Writes `text` to `path`, or to standard output when `path` is "-": one Write of a
// CommandOutputWriter.
bool WriteCommandOutput(const std::string& path, std::string_view text, const std::string& shownAs = {});

// A picture size "WxH", each a whole number from 16 to 8192.
bool ParsePictureSize(const std::string& text, int& width, int& height);

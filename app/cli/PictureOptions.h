#pragma once
// The picture file that graph and chart paint, as their options --png, --svg, --pdf and --size
// name it.
#include <string>
#include <vector>

#include "app/cli/OptionParser.h"

enum class PictureFile { Png, Svg, Pdf };

struct PictureTarget {
  PictureFile format = PictureFile::Png;
  std::string picture;        // the file as given, "-" for standard output
  int pictures = 0;           // how many of --png, --svg and --pdf were given
  int width = 0, height = 0;  // 0: the command's default
};

// --png FILE, --svg FILE, --pdf FILE and --size WxH, kept in `target`.
std::vector<CliOption> PictureOptions(PictureTarget& target);

/*
 * Builds the options that fill a PictureTarget. Each handler writes straight into the caller's
 * target, which must therefore outlive the returned options, and answers an empty string when it
 * took the value, else the error text.
 */
#include "app/cli/PictureOptions.h"

#include <utility>

#include "app/cli/CommandOutput.h"

std::vector<CliOption> PictureOptions(PictureTarget& target) {
  std::vector<CliOption> options;
  for (const auto& [name, format] : {std::pair{"--png", PictureFile::Png}, std::pair{"--svg", PictureFile::Svg},
                                     std::pair{"--pdf", PictureFile::Pdf}})
    options.push_back(ValueOption(name, [&target, name = std::string(name), format = format](const std::string& value) {
      if (value.empty()) return "option " + name + " needs a file name";
      target.format = format;
      target.picture = value;
      // The last picture option given wins; the count tells how many came.
      ++target.pictures;
      return std::string();
    }));
  options.push_back(ValueOption("--size", [&target](const std::string& value) {
    if (ParsePictureSize(value, target.width, target.height)) return std::string();
    return "--size needs WxH, each a whole number from 16 to 8192: '" + value + "'";
  }));
  return options;
}

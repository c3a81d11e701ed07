// orvant-cli chart in a build without Qt: there is nothing to paint with.
#include "app/cli/ChartPicture.h"

bool WriteChartPicture(const ChartScene&, PictureFile, int, int, const std::string&, std::string& error) {
  error = "this build has no Qt to paint with";
  return false;
}

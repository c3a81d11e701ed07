// orvant-cli chart in a build without Qt: there is nothing to paint with.
#include "app/cli/ChartPicture.h"

std::optional<Problem> WriteChartPicture(const ChartScene&, PictureFile, int, int, const std::string& path) {
  return Problem(ProblemKind::Refused, path, "this build has no Qt to paint with");
}

// orvant-cli graph in a build without Qt: there is nothing to paint with.
#include <cstdio>

#include "app/cli/Commands.h"
#include "app/cli/GraphPicture.h"

bool CanPaintPictures() { return false; }

int PaintGraph(const RoadOptions&, const GraphOptions&) {
  std::fputs(kNoPainting, stderr);
  return kExitUsage;
}

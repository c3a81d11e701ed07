#pragma once
// The surface on which a dialog paints one of its drawing controls: a picture of the control's size.
#include <memory>

class QImage;
class TSurface;

// A surface painting into `image`, cleared to white, for as long as it lives; null for an
// empty image. Its size is the image's size in logical pixels.
std::unique_ptr<TSurface> MakeImageSurface(QImage& image);

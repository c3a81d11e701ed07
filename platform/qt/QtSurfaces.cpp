#include "platform/qt/QtSurfaces.h"

#include <QImage>

#include "platform/Surface.h"

// The painter surface of the graphs arrives with the graph dialogs; until then nothing paints.
std::unique_ptr<TSurface> MakeImageSurface(QImage&) { return nullptr; }

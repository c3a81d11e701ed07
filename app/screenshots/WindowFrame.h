#pragma once
// The window frame of a screenshot. Offscreen windows have none, so the tool draws one as a
// desktop would: a border and a title bar with the icon, the caption and the frame's buttons.
#include <QImage>
#include <QPoint>

class QWidget;

struct FramedImage {
  QImage image;
  QPoint clientOffset;  // where the window's own picture starts inside the frame
};

// `client` is the window's own picture; a main window gets minimise and maximise buttons beside
// the close button, a dialog only the close button.
FramedImage Framed(const QWidget& window, const QImage& client);

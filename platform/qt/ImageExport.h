#pragma once
// Picture files: one painting routine writes a PNG image, an SVG drawing or a PDF page, and a
// dialog's drawing controls become rectangles of that picture.
#include <QPainter>
#include <QRect>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/Problem.h"

#include "platform/Dialog.h"

enum class PictureFormat { Png, Svg, Pdf };

// The path that names standard output.
inline constexpr char kStandardOutput[] = "-";

// Paints a `width` x `height` pixel picture (at 96 dots an inch) with `paint`, which gets an
// active painter on a white picture, and writes it to `path` in `format`, replacing the file
// whole; the path "-" is standard output. On failure returns the problem FileNotWritten of
// `path`, whose detail is the reason, and no file is changed.
std::optional<Problem> WritePicture(const std::string& path, PictureFormat format, int width, int height,
                                    const std::function<void(QPainter&)>& paint);

// The backend's view of a dialog that paints into a picture: each of its drawing controls is a
// rectangle of the painter's device; controls without a rectangle get no surface.
class PictureDialogView : public DialogView {
 public:
  PictureDialogView(QPainter& painter, std::map<int, QRect> areas) : painter_(painter), areas_(std::move(areas)) {}
  void ControlChanged(int) override {}
  std::unique_ptr<TSurface> GetSurface(int id) override;

 private:
  QPainter& painter_;
  std::map<int, QRect> areas_;
};

/*
 * Paints a picture into memory in the chosen format, then sends the finished bytes to standard
 * output or to the file. Because the target is touched only after painting has succeeded, a
 * painting failure leaves an existing file alone. The dialog view lets a dialog draw into
 * rectangles of the same painter.
 */
#include "platform/qt/ImageExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/SafeWrite.h"
#include "platform/qt/QPainterSurface.h"

namespace {

constexpr int kDotsPerInch = 96;

// Runs `paint` on `device`, cleared to white first.
bool PaintOn(QPaintDevice* device, int width, int height, const std::function<void(QPainter&)>& paint) {
  QPainter painter;
  if (!painter.begin(device)) return false;
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(0, 0, width, height), Qt::white);
  paint(painter);
  // Ending the painter here completes the device's output before the caller saves or uses it.
  return painter.end();
}

bool Render(PictureFormat format, int width, int height, const std::function<void(QPainter&)>& paint,
            QByteArray& bytes) {
  // Declared before the devices that write to it, so it outlives them.
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  switch (format) {
    case PictureFormat::Png: {
      QImage image(width, height, QImage::Format_RGB32);
      // Qt wants dots per metre: 96 / 0.0254 is about 3779.5, which rounds to 3780.
      image.setDotsPerMeterX(static_cast<int>(kDotsPerInch / 0.0254 + 0.5));
      image.setDotsPerMeterY(static_cast<int>(kDotsPerInch / 0.0254 + 0.5));
      return PaintOn(&image, width, height, paint) && image.save(&buffer, "PNG");
    }
    case PictureFormat::Svg: {
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setResolution(kDotsPerInch);  // the generator's default of 72 would scale the picture
      svg.setSize(QSize(width, height));
      svg.setViewBox(QRect(0, 0, width, height));
      return PaintOn(&svg, width, height, paint);
    }
    case PictureFormat::Pdf: {
      QPdfWriter pdf(&buffer);
      pdf.setResolution(kDotsPerInch);
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      // A point is 1/72 inch, so 800 pixels at 96 an inch make a page 600 points wide.
      pdf.setPageSize(QPageSize(QSizeF(width * 72.0 / kDotsPerInch, height * 72.0 / kDotsPerInch), QPageSize::Point));
      return PaintOn(&pdf, width, height, paint);
    }
  }
  return false;
}

}  // namespace

std::optional<Problem> WritePicture(const std::string& path, PictureFormat format, int width, int height,
                                    const std::function<void(QPainter&)>& paint) {
  const auto refuse = [&path](std::string reason) {
    return Problem(ProblemKind::FileNotWritten, path, std::move(reason));
  };
  if (width < 1 || height < 1) return refuse("the picture has no pixels");
  QByteArray bytes;
  if (!Render(format, width, height, paint, bytes)) return refuse("the picture could not be painted");
  const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // The flush is part of the test because a write error may show only when the buffered bytes
  // leave the process.
  if (path == kStandardOutput) {
    // Checked again when the process closes its standard output.
    if (std::fwrite(content.data(), 1, content.size(), stdout) == content.size() && std::fflush(stdout) == 0)
      return std::nullopt;
    return refuse(std::strerror(errno));
  }
  return ReplaceFile(path, content, SyncPolicy::RenameOnly);
}

// The surface saves the painter's state and moves its origin to the rectangle, and restores it
// when destroyed; release one surface before asking for the next, or their offsets add up.
std::unique_ptr<TSurface> PictureDialogView::GetSurface(int id) {
  const auto found = areas_.find(id);
  if (found == areas_.end()) return nullptr;
  return std::make_unique<QPainterSurface>(painter_, found->second);
}

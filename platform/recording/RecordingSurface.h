#pragma once
// The drawing surface of the tests: records every pen, line and text with its coordinates, so
// that a test can check a picture coordinate by coordinate without any windowing system.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Surface.h"
#include "platform/Template.h"

class TDialog;

struct RecordedPen {
  int width = 1;
  Color color;
  PenDash dash = PenDash::Solid;
  friend bool operator==(const RecordedPen&, const RecordedPen&) = default;
};

// A line from (x0, y0) to (x1, y1), drawn with `pen`.
struct RecordedLine {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  RecordedPen pen;
  friend bool operator==(const RecordedLine&, const RecordedLine&) = default;
};

struct RecordedText {
  int x = 0, y = 0;
  std::string text;
  Color color;
  friend bool operator==(const RecordedText&, const RecordedText&) = default;
};

// A filled rectangle.
struct RecordedFill {
  int x = 0, y = 0, width = 0, height = 0;
  Color color;
  friend bool operator==(const RecordedFill&, const RecordedFill&) = default;
};

struct RecordedPolyline {
  std::vector<SurfacePoint> points;
  RecordedPen pen;
  friend bool operator==(const RecordedPolyline&, const RecordedPolyline&) = default;
};

// A clipping rectangle set; a cleared clip is recorded as the surface's whole rectangle.
struct RecordedClip {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const RecordedClip&, const RecordedClip&) = default;
};

// What one surface saw, from its creation to its release.
struct SurfaceRecord {
  int controlId = -1;
  int width = 0;
  int height = 0;
  int fontSelections = 0;
  std::vector<RecordedPen> pensCreated;
  int pensDeleted = 0;
  int pensLeft = 0;       // created and not released when the surface was released
  bool released = false;  // the drawing context was released
  std::vector<RecordedLine> lines;
  std::vector<RecordedText> texts;
  std::vector<RecordedFill> fills;
  std::vector<RecordedPolyline> polylines;
  std::vector<RecordedClip> clips;

  // The lines drawn with a pen of this colour, in drawing order.
  std::vector<RecordedLine> LinesOf(Color color) const;
  // The texts equal to `text`, in drawing order.
  std::vector<RecordedText> TextsOf(const std::string& text) const;
  // The same picture: the same lines and texts in the same order.
  bool SamePicture(const SurfaceRecord& other) const {
    return lines == other.lines && texts == other.texts && fills == other.fills && polylines == other.polylines;
  }
  // The fills of this colour, in drawing order.
  std::vector<RecordedFill> FillsOf(Color color) const;
};

class RecordingSurface : public TSurface {
 public:
  // Records into `record`, which must outlive the surface; the font has `metrics`.
  RecordingSurface(SurfaceRecord& record, int width, int height, TextMetrics metrics);
  ~RecordingSurface() override;

  int Width() const override { return record_.width; }
  int Height() const override { return record_.height; }
  TextMetrics SelectFixedFont() override;
  int CreatePen(int width, Color color) override;
  void SelectPen(int pen) override;
  void DeletePen(int pen) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetTextColor(Color color) override { textColor_ = color; }
  void TextOut(int x, int y, std::string_view text) override;
  int CreateStyledPen(int width, Color color, PenDash dash) override;
  void FillRect(int x, int y, int width, int height, Color color) override;
  void Polyline(const SurfacePoint* points, std::size_t count) override;
  void SetClip(int x, int y, int width, int height) override;
  void ClearClip() override;
  void SetTextBackground(Color) override {}
  // The font's average width for each character (UTF-8 continuation bytes count nothing).
  int TextWidth(std::string_view text) override;

 private:
  SurfaceRecord& record_;
  TextMetrics metrics_;
  std::vector<RecordedPen> pens_;  // by handle - 1
  std::vector<bool> live_;
  RecordedPen selected_;
  int selectedHandle_ = kDefaultPen;
  int x_ = 0, y_ = 0;
  Color textColor_;
};

// The surfaces handed to painting dialogs during a test: every drawing control of every paint
// gets a new record, all of one size and font.
class RecordingSurfaces {
 public:
  RecordingSurfaces(int width, int height, TextMetrics metrics = {8, 16, 0})
      : width_(width), height_(height), metrics_(metrics) {}

  // The factory for RecordingPlatform::surfaceFactory.
  std::function<std::unique_ptr<TSurface>(TDialog&, int)> Factory();
  // A size of its own for one drawing control.
  void SetSize(ControlId controlId, int width, int height);

  // Every surface handed out, in order.
  const std::deque<SurfaceRecord>& Records() const { return records_; }
  // The records of control `id`, one per paint, in order.
  std::vector<const SurfaceRecord*> Of(ControlId controlId) const;
  // The last record of control `id`, or null.
  const SurfaceRecord* Last(ControlId controlId) const;

 private:
  int width_;
  int height_;
  TextMetrics metrics_;
  std::vector<std::pair<int, std::pair<int, int>>> sizes_;
  std::deque<SurfaceRecord> records_;  // a deque keeps the records in place as it grows
};

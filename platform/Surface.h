#pragma once
// A drawing surface: what the painting dialogs draw with, on screen, into a picture file or into
// a recording for tests. Coordinates in pixels from the top left corner of the drawing control.
// A surface comes cleared to its background; destroying it releases the drawing context.
#include <cstddef>
#include <cstdint>
#include <string_view>

// A colour; `a` is its opacity, 255 opaque (what every pen of the dialogs' pictures is) to 0
// wholly transparent.
struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

struct SurfacePoint {
  int x = 0, y = 0;
  friend bool operator==(const SurfacePoint&, const SurfacePoint&) = default;
};

enum class PenDash { Solid, Dashed };

struct TextMetrics {
  int tmAveCharWidth = 0;
  int tmHeight = 0;
  int tmExternalLeading = 0;
};

// The handle of the pen a surface starts with: solid, 1 pixel, black.
constexpr int kDefaultPen = 0;

class TSurface {
 public:
  virtual ~TSurface() = default;
  // The client size of the drawing control.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Selects the fixed-pitch system font and returns its metrics.
  virtual TextMetrics SelectFixedFont() = 0;
  // A solid pen of a width and colour; returns its handle (never kDefaultPen).
  virtual int CreatePen(int width, Color color) = 0;
  // Selects a pen made by CreatePen, or kDefaultPen; an unknown handle changes nothing.
  virtual void SelectPen(int pen) = 0;
  // Releases a pen; a pen that is selected is deselected first (the default pen takes over).
  virtual void DeletePen(int pen) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A line from the current point to (x, y), which becomes the current point; the end point
  // itself is not drawn.
  virtual void LineTo(int x, int y) = 0;
  virtual void SetTextColor(Color color) = 0;
  // Text with its top left corner at (x, y), in the text colour on the default opaque (white)
  // background.
  virtual void TextOut(int x, int y, std::string_view text) = 0;

  // What the charts need beyond the dialogs' pictures.
  // A pen as CreatePen makes, solid or dashed.
  virtual int CreateStyledPen(int width, Color color, PenDash dash) = 0;
  // A rectangle filled with `color` (blended by its opacity), without an outline.
  virtual void FillRect(int x, int y, int width, int height, Color color) = 0;
  // Lines through `count` points in order with the selected pen; the current point is left
  // alone. Fewer than two points draw nothing.
  virtual void Polyline(const SurfacePoint* points, std::size_t count) = 0;
  // Drawing is limited to the rectangle until ClearClip (the surface's own edges always hold).
  virtual void SetClip(int x, int y, int width, int height) = 0;
  virtual void ClearClip() = 0;
  // The background TextOut fills behind text; an opacity of 0 leaves what is under it.
  virtual void SetTextBackground(Color color) = 0;
  // The width in pixels of `text` in the selected font.
  virtual int TextWidth(std::string_view text) = 0;
};

// A surface that draws nothing: what a painting dialog uses when its backend gives it none, so
// that the rest of its paint (its texts, its messages) behaves the same.
class TNullSurface : public TSurface {
 public:
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  TextMetrics SelectFixedFont() override { return {}; }
  int CreatePen(int, Color) override { return ++pens_; }
  void SelectPen(int) override {}
  void DeletePen(int) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void SetTextColor(Color) override {}
  void TextOut(int, int, std::string_view) override {}
  int CreateStyledPen(int, Color, PenDash) override { return ++pens_; }
  void FillRect(int, int, int, int, Color) override {}
  void Polyline(const SurfacePoint*, std::size_t) override {}
  void SetClip(int, int, int, int) override {}
  void ClearClip() override {}
  void SetTextBackground(Color) override {}
  int TextWidth(std::string_view) override { return 0; }

 private:
  int pens_ = kDefaultPen;
};

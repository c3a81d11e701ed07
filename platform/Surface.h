#pragma once
// A drawing surface: what the painting dialogs draw with, on screen, into a picture file or into
// a recording for tests. Coordinates in pixels from the top left corner of the drawing control.
#include <cstdint>
#include <string_view>

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

struct TextMetrics {
  int tmAveCharWidth = 0;
  int tmHeight = 0;
  int tmExternalLeading = 0;
};

class TSurface {
 public:
  virtual ~TSurface() = default;
  // The client size of the drawing control.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Selects the fixed-pitch system font and returns its metrics.
  virtual TextMetrics SelectFixedFont() = 0;
  // A solid pen of a width and colour; returns its handle.
  virtual int CreatePen(int width, Color color) = 0;
  virtual void SelectPen(int pen) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A line from the current point to (x, y); the end point itself is not drawn.
  virtual void LineTo(int x, int y) = 0;
  virtual void SetTextColor(Color color) = 0;
  // Text with its top left corner at (x, y), on the default opaque (white) background.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
};

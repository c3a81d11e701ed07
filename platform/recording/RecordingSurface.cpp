/*
 * Turns drawing calls into entries of a SurfaceRecord that tests read back after painting. The
 * factory appends a record per surface and hands out a RecordingSurface that writes into it by
 * reference, so the record stays readable once the surface is gone. Pen, position and text colour
 * are state of the surface, and each line or text copies the values current at that moment, so
 * select and move before drawing. The query functions filter by colour, text or control and keep
 * the recorded order.
 */
#include "platform/recording/RecordingSurface.h"

std::vector<RecordedLine> SurfaceRecord::LinesOf(Color color) const {
  std::vector<RecordedLine> found;
  for (const RecordedLine& line : lines)
    if (line.pen.color == color) found.push_back(line);
  return found;
}

std::vector<RecordedFill> SurfaceRecord::FillsOf(Color color) const {
  std::vector<RecordedFill> found;
  for (const RecordedFill& fill : fills)
    if (fill.color == color) found.push_back(fill);
  return found;
}

std::vector<RecordedText> SurfaceRecord::TextsOf(const std::string& text) const {
  std::vector<RecordedText> found;
  for (const RecordedText& recorded : texts)
    if (recorded.text == text) found.push_back(recorded);
  return found;
}

RecordingSurface::RecordingSurface(SurfaceRecord& record, int width, int height, TextMetrics metrics)
    : record_(record), metrics_(metrics) {
  // Width(), Height() and ClearClip() read the size back from the record, so it must be set before
  // any drawing.
  record_.width = width;
  record_.height = height;
}

RecordingSurface::~RecordingSurface() {
  // Counts pens never deleted; the record must still exist here.
  for (bool live : live_) record_.pensLeft += live ? 1 : 0;
  record_.released = true;
}

TextMetrics RecordingSurface::SelectFixedFont() {
  ++record_.fontSelections;
  return metrics_;
}

int RecordingSurface::CreatePen(int width, Color color) { return CreateStyledPen(width, color, PenDash::Solid); }

int RecordingSurface::CreateStyledPen(int width, Color color, PenDash dash) {
  pens_.push_back({width, color, dash});
  live_.push_back(true);
  record_.pensCreated.push_back({width, color, dash});
  // The handle is the pen's index plus one: the first pen is 1 and sits at pens_[0]. Entries are
  // never erased, so a deleted pen's handle is not reused.
  return static_cast<int>(pens_.size());  // handles start after kDefaultPen
}

void RecordingSurface::FillRect(int x, int y, int width, int height, Color color) {
  record_.fills.push_back({x, y, width, height, color});
}

void RecordingSurface::Polyline(const SurfacePoint* points, std::size_t count) {
  // Fewer than two points make no segment, so nothing is recorded.
  if (count < 2) return;
  record_.polylines.push_back({std::vector<SurfacePoint>(points, points + count), selected_});
}

void RecordingSurface::SetClip(int x, int y, int width, int height) { record_.clips.push_back({x, y, width, height}); }

void RecordingSurface::ClearClip() { record_.clips.push_back({0, 0, record_.width, record_.height}); }

int RecordingSurface::TextWidth(std::string_view text) {
  int characters = 0;
  // "é" in UTF-8 is C3 A9: A9 & C0 gives 80 and adds nothing, so it counts as one character.
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
  return characters * metrics_.tmAveCharWidth;
}

void RecordingSurface::SelectPen(int pen) {
  if (pen == kDefaultPen) {
    selected_ = RecordedPen{};
    selectedHandle_ = kDefaultPen;
    return;
  }
  // An unknown or deleted handle leaves the current selection unchanged.
  if (pen < 1 || pen > static_cast<int>(pens_.size()) || !live_[pen - 1]) return;
  selected_ = pens_[pen - 1];
  selectedHandle_ = pen;
}

void RecordingSurface::DeletePen(int pen) {
  if (pen < 1 || pen > static_cast<int>(pens_.size()) || !live_[pen - 1]) return;
  // Falls back to the default pen first, so later lines are not recorded with a deleted pen.
  if (selectedHandle_ == pen) SelectPen(kDefaultPen);
  live_[pen - 1] = false;
  ++record_.pensDeleted;
}

void RecordingSurface::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
}

void RecordingSurface::LineTo(int x, int y) {
  record_.lines.push_back({x_, y_, x, y, selected_});
  x_ = x;
  y_ = y;
}

void RecordingSurface::TextOut(int x, int y, std::string_view text) {
  record_.texts.push_back({x, y, std::string(text), textColor_});
}

std::function<std::unique_ptr<TSurface>(TDialog&, int)> RecordingSurfaces::Factory() {
  // The lambda holds `this`, so this object must outlive the factory and its surfaces.
  return [this](TDialog&, int id) -> std::unique_ptr<TSurface> {
    int width = width_, height = height_;
    // There is no break, so the size set last for a control wins.
    for (const auto& [control, size] : sizes_)
      if (control == id) std::tie(width, height) = size;
    records_.emplace_back();
    records_.back().controlId = id;
    return std::make_unique<RecordingSurface>(records_.back(), width, height, metrics_);
  };
}

void RecordingSurfaces::SetSize(ControlId controlId, int width, int height) {
  sizes_.push_back({controlId, {width, height}});
}

std::vector<const SurfaceRecord*> RecordingSurfaces::Of(ControlId controlId) const {
  std::vector<const SurfaceRecord*> found;
  for (const SurfaceRecord& record : records_)
    if (record.controlId == controlId) found.push_back(&record);
  return found;
}

const SurfaceRecord* RecordingSurfaces::Last(ControlId controlId) const {
  const auto found = Of(controlId);
  return found.empty() ? nullptr : found.back();
}

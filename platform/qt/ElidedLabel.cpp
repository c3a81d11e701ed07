/*
 * Keeps the full text apart from the text shown, and chooses the shown form again whenever the
 * text or the width changes.
 */
#include "platform/qt/ElidedLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {
  setTextFormat(Qt::PlainText);  // a directory's name is never markup
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::SetFullText(const QString& text) {
  // The label's own text is null until first set, so a first call with an empty text still goes
  // on.
  if (text == full_ && !QLabel::text().isNull()) return;
  full_ = text;
  updateGeometry();
  Fit();
}

// Measures the full text, not the shortened one; otherwise a label once narrowed would not ask for
// its room back.
QSize ElidedLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  const QMargins margins = contentsMargins();
  return {metrics.horizontalAdvance(full_) + margins.left() + margins.right() + 2 * margin(),
          QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(QStringLiteral("…")) * 3, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void ElidedLabel::Fit() {
  const QFontMetrics metrics(font());
  const int room = contentsRect().width() - 2 * margin();
  const bool fits = metrics.horizontalAdvance(full_) <= room;
  setText(fits ? full_ : metrics.elidedText(full_, mode_, room));
  setToolTip(fits ? QString() : full_);
}

#pragma once
// A one-line label that shortens its text to the width it is given, with "…" where text was
// left out, and then shows the whole text as its tool tip. It asks for the room of the whole
// text, but may be made as narrow as an ellipsis, so that a status bar never cuts a field off.
#include <QLabel>
#include <QString>

class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  ElidedLabel(Qt::TextElideMode mode, QWidget* parent);

  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();

  Qt::TextElideMode mode_;
  QString full_;
};

#pragma once
// A drawing control: shows the picture the dialog last painted on it. The picture is painted
// outside any paint event; the widget's own paint event only copies it to the screen.
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

class QtDrawingArea : public QWidget {
  Q_OBJECT
 public:
  explicit QtDrawingArea(QWidget* parent);

  // A fresh picture of the widget's size, cleared to white, for the dialog to paint on: a
  // backing image of device pixels whose device pixel ratio is the widget's.
  QImage& BeginPicture();
  const QImage& Picture() const { return picture_; }
  // The tool tip at a point of the picture (empty: none).
  void SetToolTips(std::function<QString(QPoint)> tipAt) { tipAt_ = std::move(tipAt); }
  QString ToolTipAt(QPoint point) const { return tipAt_ ? tipAt_(point) : QString(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QImage picture_;
  std::function<QString(QPoint)> tipAt_;
};

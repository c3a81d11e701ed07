#pragma once
// A drawing control: shows the picture the dialog last painted on it. The picture is painted
// outside any paint event; the widget's own paint event only copies it to the screen.
#include <QImage>
#include <QWidget>

class QtDrawingArea : public QWidget {
  Q_OBJECT
 public:
  explicit QtDrawingArea(QWidget* parent);

  // A fresh picture of the widget's size, cleared to white, for the dialog to paint on: a
  // backing image of device pixels whose device pixel ratio is the widget's.
  QImage& BeginPicture();
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

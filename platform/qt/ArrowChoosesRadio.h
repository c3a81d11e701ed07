#pragma once
// Radio buttons whose marks the dialog object keeps are not auto-exclusive, and on such buttons
// Qt's arrow keys only move the focus: the focus would stand on one button while the dialog still
// acts on the one marked last. This filter makes the button the arrow keys move to chosen, as a
// click chooses it.
#include <QObject>

class QRadioButton;

class ArrowChoosesRadio : public QObject {
 public:
  explicit ArrowChoosesRadio(QObject* parent) : QObject(parent) {}

  // Watches `radio`: an arrow key pressed on a watched button that moves the focus to another
  // watched button clicks that one.
  void Watch(QRadioButton* radio);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool arrowMoving_ = false;  // an arrow key is being handled by a watched button
};

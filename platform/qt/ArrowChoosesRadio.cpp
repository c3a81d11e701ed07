#include "platform/qt/ArrowChoosesRadio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

void ArrowChoosesRadio::Watch(QRadioButton* radio) { radio->installEventFilter(this); }

bool ArrowChoosesRadio::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) return false;
    if (arrowMoving_) return false;  // the key sent on below: the button's own handling
    // The button handles the key itself, moving the focus; the focus it gives is seen below.
    arrowMoving_ = true;
    QApplication::sendEvent(watched, event);
    arrowMoving_ = false;
    return true;
  }
  if (event->type() == QEvent::FocusIn && arrowMoving_) {
    auto* radio = static_cast<QRadioButton*>(watched);
    if (radio->isEnabled()) radio->click();
  }
  return false;
}

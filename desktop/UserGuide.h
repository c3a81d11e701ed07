#pragma once
// Help > User Guide: the user's guide, which the program carries as a resource, in a window of
// its own with working links and a search field. Enter in the field finds the next place that
// holds the words, on this page or on the next page that has them.
#include <QDialog>

class QLineEdit;
class QLabel;
class QTextBrowser;

class UserGuide : public QDialog {
  Q_OBJECT
 public:
  explicit UserGuide(QWidget* parent = nullptr);
  QTextBrowser& Browser() const { return *browser_; }
  QLineEdit& SearchField() const { return *search_; }
  // Finds the next place of the search field's text; false when no page holds it.
  bool FindNext();

  // The guide's pages, first to last.
  static QStringList Pages();

 private:
  QTextBrowser* browser_ = nullptr;
  QLineEdit* search_ = nullptr;
  QLabel* found_ = nullptr;
};

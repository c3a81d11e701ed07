#pragma once
// The editor's Find and Replace dialogs: find forward from the cursor, with or without matching
// case; the Replace form also replaces the found text once or everywhere.
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The last search, which Find next repeats.
struct EditorSearch {
  QString text;
  bool matchCase = false;
};

class QtFindDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Form { Find, Replace };
  QtFindDialog(Form form, QPlainTextEdit& editor, EditorSearch& search, QWidget* parent);

 private:
  void FindNext();
  void ReplaceOne();
  void ReplaceAll();
  void TakeSearch();

  Form form_;
  QPlainTextEdit& editor_;
  EditorSearch& search_;
  QLineEdit* findWhat_ = nullptr;
  QLineEdit* replaceWith_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QLabel* status_ = nullptr;
};

// Selects the next occurrence of the search after the cursor; false (nothing moves) when there is none.
bool FindForward(QPlainTextEdit& editor, const EditorSearch& search);
// Replaces every occurrence of the search as one step to undo; returns how many.
int ReplaceEverywhere(QPlainTextEdit& editor, const EditorSearch& search, const QString& replacement);

/*
 * Searches the editor's document with Qt's find functions and drives them from a dialog with a
 * Find and a Replace form. The search and replace buttons first copy the fields into the caller's
 * EditorSearch, then call FindForward or ReplaceEverywhere, and report the outcome in the status
 * line. The editor and the search are borrowed by reference and must outlive the dialog.
 */
#include "platform/qt/QtFindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QTextDocument::FindFlags FlagsOf(const EditorSearch& search) {
  return search.matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
}

bool SelectionMatches(const QPlainTextEdit& editor, const EditorSearch& search) {
  const QString selected = editor.textCursor().selectedText();
  // The whole selection must equal the search text: for "bar", a selected "Bar" counts unless case
  // matters, and "bars" does not.
  return !selected.isEmpty() &&
         selected.compare(search.text, search.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

}  // namespace

bool FindForward(QPlainTextEdit& editor, const EditorSearch& search) {
  if (search.text.isEmpty()) return false;
  return editor.find(search.text, FlagsOf(search));
}

int ReplaceEverywhere(QPlainTextEdit& editor, const EditorSearch& search, const QString& replacement) {
  if (search.text.isEmpty()) return 0;
  QTextDocument* document = editor.document();
  QTextCursor block(document);
  // Edits made through other cursors of the same document join this block too, which makes them
  // one undo step.
  block.beginEditBlock();
  int count = 0;
  QTextCursor found = document->find(search.text, 0, FlagsOf(search));
  while (!found.isNull()) {
    found.insertText(replacement);
    ++count;
    // The cursor now stands after the inserted text, so the replacement itself is not searched:
    // replacing "a" by "aa" in "aba" ends after two steps with "aabaa".
    found = document->find(search.text, found, FlagsOf(search));
  }
  block.endEditBlock();
  return count;
}

QtFindDialog::QtFindDialog(Form form, QPlainTextEdit& editor, EditorSearch& search, QWidget* parent)
    : QDialog(parent), form_(form), editor_(editor), search_(search) {
  setWindowTitle(form == Form::Find ? tr("Find") : tr("Replace"));
  auto* fields = new QFormLayout;
  findWhat_ = new QLineEdit(search.text);
  findWhat_->setObjectName(QStringLiteral("findWhat"));
  fields->addRow(tr("Fi&nd what:"), findWhat_);
  if (form == Form::Replace) {
    // Stays null in the Find form, which has no buttons for ReplaceOne and ReplaceAll.
    replaceWith_ = new QLineEdit;
    replaceWith_->setObjectName(QStringLiteral("replaceWith"));
    fields->addRow(tr("Re&place with:"), replaceWith_);
  }
  matchCase_ = new QCheckBox(tr("Match &case"));
  matchCase_->setObjectName(QStringLiteral("matchCase"));
  matchCase_->setChecked(search.matchCase);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("status"));

  auto* buttons = new QDialogButtonBox;
  QPushButton* findNext = buttons->addButton(tr("&Find next"), QDialogButtonBox::ActionRole);
  findNext->setDefault(true);
  connect(findNext, &QPushButton::clicked, this, &QtFindDialog::FindNext);
  if (form == Form::Replace) {
    connect(buttons->addButton(tr("&Replace"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
            &QtFindDialog::ReplaceOne);
    connect(buttons->addButton(tr("Replace &all"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
            &QtFindDialog::ReplaceAll);
  }
  connect(buttons->addButton(form == Form::Find ? tr("Cancel") : tr("Close"), QDialogButtonBox::RejectRole),
          &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(matchCase_);
  layout->addWidget(status_);
  layout->addWidget(buttons);
  findWhat_->selectAll();
}

void QtFindDialog::TakeSearch() {
  // Stored even when the search then finds nothing, so the editor's Find next repeats the latest
  // entry.
  search_.text = findWhat_->text();
  search_.matchCase = matchCase_->isChecked();
}

// Find closes once it has found the text; Replace stays for the next step.
void QtFindDialog::FindNext() {
  TakeSearch();
  if (search_.text.isEmpty()) return;
  if (!FindForward(editor_, search_)) {
    status_->setText(tr("\"%1\" was not found after the cursor.").arg(search_.text));
    return;
  }
  status_->clear();
  if (form_ == Form::Find) accept();
}

void QtFindDialog::ReplaceOne() {
  TakeSearch();
  if (search_.text.isEmpty()) return;
  // Only a match that is already selected is replaced; otherwise this press just selects the next
  // one, and the following press replaces it.
  if (SelectionMatches(editor_, search_)) {
    QTextCursor cursor = editor_.textCursor();
    cursor.insertText(replaceWith_->text());
    editor_.setTextCursor(cursor);  // the next search starts after the replacement
  }
  if (FindForward(editor_, search_))
    status_->clear();
  else
    status_->setText(tr("\"%1\" was not found after the cursor.").arg(search_.text));
}

void QtFindDialog::ReplaceAll() {
  TakeSearch();
  if (search_.text.isEmpty()) return;
  // Works from the start of the document, wherever the editor's cursor stands.
  const int count = ReplaceEverywhere(editor_, search_, replaceWith_->text());
  status_->setText(count == 1 ? tr("1 replacement made.") : tr("%1 replacements made.").arg(count));
}

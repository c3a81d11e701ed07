/*
 * Puts the file editor's view interface on a Qt window with a plain text editor: text passes in
 * and out as UTF-8 strings, and questions run as modal boxes whose buttons become return values.
 * Menu commands arrive at EditCommand, which edits the text or opens the find dialog; that dialog
 * and Find next share one stored search. The window may be deleted by its Qt owner before the view
 * goes, so it is held by a guarded pointer. Destroy ends the view's use of the window, and the
 * other methods may not be called after it.
 */
#include "platform/qt/QtFileEditor.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>

#include "platform/EditWindow.h"
#include "platform/qt/QtEditorWidget.h"
#include "platform/qt/QtFindDialog.h"

namespace {

// The length is passed along, so a zero byte inside the text does not end it early.
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class QtFileEditor : public FileEditorView {
 public:
  QtFileEditor(TFileWindow& window, QWidget* owner) : widget_(new QtEditorWidget(window, owner)) {}
  // Does nothing more when Destroy has already run or the owner has deleted the widget.
  ~QtFileEditor() override { Destroy(); }

  void Show() override {
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
  }
  void SetCaption(const std::string& caption) override { widget_->setWindowTitle(FromUtf8(caption)); }

  std::string GetText() const override {
    // The raw text keeps what the plain text would change (a no-break space stays one).
    QString text = widget_->Editor().document()->toRawText();
    // The raw text parts its lines with U+2029, and a soft break inside a line is U+2028; both
    // must become newlines. Two lines "a" and "b" come out as "a\nb".
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.toStdString();
  }
  void SetText(const std::string& text) override {
    QPlainTextEdit& editor = widget_->Editor();
    editor.setPlainText(FromUtf8(text));
    // A fresh load is no edit: undo cannot go back past it, and IsModified then tells only of
    // changes made since.
    editor.document()->clearUndoRedoStacks();
    editor.document()->setModified(false);
  }
  bool IsModified() const override { return widget_->Editor().document()->isModified(); }
  void SetModified(bool modified) override { widget_->Editor().document()->setModified(modified); }

  std::optional<std::string> AskOpenFileName(const std::string& directory) override {
    const QString name = QFileDialog::getOpenFileName(widget_, QObject::tr("Open file"), FromUtf8(directory), {},
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    // An empty name means the user cancelled, which the caller sees as no value.
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
  }
  std::optional<std::string> AskSaveFileName(const std::string& directory, const std::string& suggested) override {
    // With directory "/data" and suggestion "a.txt" the dialog starts at "/data/a.txt", the name
    // filled in; without a suggestion it only opens the directory.
    const QString start = FromUtf8(suggested.empty() ? directory : directory + "/" + suggested);
    const QString name = QFileDialog::getSaveFileName(widget_, QObject::tr("Save file as"), start, {}, nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
  }
  Answer AskSaveChanges(const std::string& name) override {
    QMessageBox box(QMessageBox::Question, QObject::tr("File Editor"),
                    QObject::tr("The text of %1 has changed.\n\nSave the changes?").arg(FromUtf8(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, widget_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
      case QMessageBox::Save:
        return Answer::Save;
      case QMessageBox::Discard:
        return Answer::Discard;
      // Escape and closing the box land here too, so the text is dropped only on an explicit
      // Discard.
      default:
        return Answer::Cancel;
    }
  }
  bool AskOpenRecovered(const std::string& name) override {
    QMessageBox box(QMessageBox::Question, QObject::tr("File Editor"),
                    QObject::tr("A changed text of %1 was kept when the program was ended without saving it.\n\n"
                                "Open the kept text? (No removes it.)")
                        .arg(FromUtf8(name)),
                    QMessageBox::Yes | QMessageBox::No, widget_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
  }
  bool AskSaveOverChanged(const std::string& name) override {
    QMessageBox box(QMessageBox::Warning, QObject::tr("File Editor"),
                    QObject::tr("%1 was changed by another program since it was opened or saved here.\n\n"
                                "Save over it? (What the other program wrote is then lost.)")
                        .arg(FromUtf8(name)),
                    QMessageBox::Yes | QMessageBox::No, widget_);
    box.setTextFormat(Qt::PlainText);
    // Enter pressed in haste must not overwrite the other program's text; only an explicit Yes
    // returns true.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }
  void ShowMessage(const std::string& text) override {
    QMessageBox box(QMessageBox::Warning, QObject::tr("File Editor"), FromUtf8(text), QMessageBox::Ok, widget_);
    box.setTextFormat(Qt::PlainText);  // file names are never markup
    box.exec();
  }

  void EditCommand(int id) override;

  void Destroy() override {
    if (!widget_) return;
    // The member is cleared before anything else, so a second call returns at the top.
    QtEditorWidget* widget = widget_;
    widget_ = nullptr;
    // Detached first: the widget's destructor would otherwise report to the file window that its
    // window was destroyed.
    widget->Detach();
    // While the widget's own destructor runs, the guarded pointer is still set; hiding or deleting
    // it again from here would be wrong.
    if (widget->Dying()) return;
    widget->hide();
    // Deletion waits for the event loop, because the call may come from one of the widget's own
    // menu actions or its close event.
    widget->deleteLater();
  }

 private:
  void Find(QtFindDialog::Form form);
  void FindNext();
  void ClearAll();

  // Turns null by itself when the owner deletes the widget.
  QPointer<QtEditorWidget> widget_;
  // Lives as long as the view, so Find next can repeat a search after its dialog has closed.
  EditorSearch search_;
};

void QtFileEditor::EditCommand(int id) {
  QPlainTextEdit& editor = widget_->Editor();
  switch (id) {
    case CM_EDITUNDO:
      editor.undo();
      break;
    case CM_EDITCUT:
      editor.cut();
      break;
    case CM_EDITCOPY:
      editor.copy();
      break;
    case CM_EDITPASTE:
      editor.paste();
      break;
    case CM_EDITDELETE:
      // The cursor is a copy, yet it edits the shared document; without a selection nothing
      // happens.
      editor.textCursor().removeSelectedText();
      break;
    case CM_EDITCLEAR:
      ClearAll();
      break;
    case CM_EDITFIND:
      Find(QtFindDialog::Form::Find);
      break;
    case CM_EDITREPLACE:
      Find(QtFindDialog::Form::Replace);
      break;
    case CM_EDITFINDNEXT:
      FindNext();
      break;
    default:
      break;
  }
}

// Clear is one step to undo, unlike a reset of the document.
void QtFileEditor::ClearAll() {
  QTextCursor cursor(widget_->Editor().document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void QtFileEditor::Find(QtFindDialog::Form form) {
  // The dialog works on search_ by reference, which is how its last search reaches FindNext.
  QtFindDialog dialog(form, widget_->Editor(), search_, widget_);
  dialog.exec();
}

void QtFileEditor::FindNext() {
  // With nothing searched for yet there is nothing to repeat, so the dialog asks first.
  if (search_.text.isEmpty()) {
    Find(QtFindDialog::Form::Find);
    return;
  }
  if (!FindForward(widget_->Editor(), search_))
    ShowMessage("\"" + search_.text.toStdString() + "\" was not found after the cursor.");
}

}  // namespace

std::unique_ptr<FileEditorView> MakeQtFileEditor(TFileWindow& window, QWidget* owner) {
  return std::make_unique<QtFileEditor>(window, owner);
}

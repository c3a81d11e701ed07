// The data file editor on screen: a market file opened, changed and saved through the real
// widgets, Find and Replace, the byte-for-byte round trip of a Latin-1 file, and the question
// about unsaved changes when the editor or the main window closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <filesystem>

#include "base/Paths.h"
#include "core/MainMenu.h"
#include "marketdata/DataFileEditor.h"
#include "platform/qt/QtEditorWidget.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives the data file editor through its real widgets, in a temporary directory that is also the
// current one, and checks the text, the titles and the saved bytes. Tests open the editor by the
// main menu's command, then type, press shortcuts or trigger actions of its own menu. A modal
// dialog holds up the call that opens it, so its answer is registered before that call and
// ModalsHandled() is asserted after it. Closing is checked from two sides: the frame's Editor()
// pointer and the visible window that Window() finds.
class EditorQtTest : public ::testing::Test {
 protected:
  EditorQtTest() : cwd_(dir_.path()) {}
  ~EditorQtTest() override {
    // Clearing the modified flag first keeps CloseWindow() from asking about changes, a question
    // no handler would be there to answer.
    if (DataFileEditor* editor = program_.frame->Editor()) {
      editor->View()->SetModified(false);
      editor->CloseWindow();
    }
    // No event loop runs between tests, so widgets given up with deleteLater() are destroyed here,
    // while program_ still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The editor window on screen, or null.
  QtEditorWidget* Window() {
    // A closed editor can stay in this list until it is deleted, hence the test for visibility.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* editor = qobject_cast<QtEditorWidget*>(widget); editor != nullptr && editor->isVisible()) return editor;
    return nullptr;
  }
  QtEditorWidget& OpenEditor() {
    program_.Trigger(CM_EDITDATAFILE);
    QtEditorWidget* window = Window();
    EXPECT_NE(window, nullptr);
    // The keys of the menu reach the window that is active, as the new editor is for the user.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return *window;
  }
  QPlainTextEdit& Text() { return Window()->Editor(); }
  // Triggers the action directly, so unlike Key() it does not depend on which window is active.
  void Choose(int id) { Window()->MenuAction(id)->trigger(); }
  // The user picks `path` in the next file dialog titled `caption`.
  static void WhenFileDialog(const QString& caption, const std::string& path) {
    // `path` is captured by value because the handler runs after this function has returned.
    qtest::WhenModal(caption, [path](QWidget& window) {
      auto* dialog = qobject_cast<QFileDialog*>(&window);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->directory().absolutePath().toStdString(), CurrentDirectory());
      // The object name belongs to Qt's own file dialog; a native one has no such child and would
      // fail the assertion below.
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(path));
      QTest::keyClick(name, Qt::Key_Return);
    });
  }
  QtEditorWidget& OpenFile(const std::string& path) {
    QtEditorWidget& window = OpenEditor();
    // The answer must be in place before Ctrl+O, which returns only when the dialog is done.
    WhenFileDialog("Open file", path);
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(qtest::ModalsHandled());
    return window;
  }
  // A key pressed in the text, the editor window being the active one (as after a dialog closed).
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Window()->activateWindow();
    // A failure here leaves only Key(), not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    QTest::keyClick(&Text(), key, modifiers);
  }
  void Save() { Key(Qt::Key_S, Qt::ControlModifier); }

  // The order matters: cwd_ is built from dir_'s path, and in destruction program_ goes first,
  // then cwd_, then the directory itself.
  test::TempDir dir_;
  test::ScopedCwd cwd_;
  qtest::Program program_;
};

TEST_F(EditorQtTest, AMarketFileOpenedChangedAndSavedKeepsItsCrLfLineEnds) {
  ASSERT_TRUE(test::RealMarketsPresent());
  const std::string path = dir_ / "SILVER.DAT";
  // Works on a copy, so the market file itself is never written.
  std::filesystem::copy_file(test::MarketsDir() + "/SILVER.DAT", path);
  const std::string before = test::ReadFile(path);
  // Without CR LF in the source the check of line ends at the end would prove nothing.
  ASSERT_NE(before.find("\r\n"), std::string::npos);

  QtEditorWidget& window = OpenEditor();
  EXPECT_EQ(window.windowTitle(), "File Editor - (Untitled)");
  EXPECT_TRUE(window.isWindow());
  EXPECT_FALSE(window.isModal());
  EXPECT_EQ(program_.frame->Editor()->Title(), "File Editor");
  WhenFileDialog("Open file", path);
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(window.windowTitle(), "File Editor - SILVER.DAT");

  // Replace the second line by a bar of the user's own.
  QPlainTextEdit& text = window.Editor();
  // Blocks count from 0, so 1 is the second line.
  QTextCursor cursor(text.document()->findBlockByNumber(1));
  cursor.select(QTextCursor::LineUnderCursor);
  text.setTextCursor(cursor);
  // Read before typing, which replaces the selection; the line end is not part of it.
  const std::string oldLine = cursor.selectedText().toStdString();
  QTest::keyClicks(&text, "930104 1 2 3 4");
  EXPECT_TRUE(text.document()->isModified());
  Save();
  EXPECT_FALSE(text.document()->isModified());

  std::string expected = before;
  // Replaces the first occurrence, so the old line's text must not appear earlier in the file.
  expected.replace(expected.find(oldLine), oldLine.size(), "930104 1 2 3 4");
  const std::string after = test::ReadFile(path);
  // Compared inside EXPECT_TRUE so that a failure does not print two whole files.
  EXPECT_TRUE(after == expected) << "the saved file differs from the changed one";
  for (std::size_t at = after.find('\n'); at != std::string::npos; at = after.find('\n', at + 1))
    ASSERT_EQ(after[at - 1], '\r') << "at " << at;
}

TEST_F(EditorQtTest, FindAndReplaceWorkForwardWithOrWithoutMatchingCase) {
  OpenEditor();
  QPlainTextEdit& text = Text();
  // The four words start at 0, 5, 10 and 15; the positions expected below follow from this.
  QTest::keyClicks(&text, "GOLD gold Gold gold");
  text.moveCursor(QTextCursor::Start);

  qtest::WhenModal("Find", [](QWidget& dialog) {
    dialog.findChild<QLineEdit*>("findWhat")->setText("gold");
    dialog.findChild<QCheckBox*>("matchCase")->setChecked(true);
    qtest::ClickButton(dialog, "Find next");
  });
  Key(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(qtest::ModalsHandled());
  // Matching case passes over "GOLD" at 0.
  EXPECT_EQ(text.textCursor().selectionStart(), 5);
  EXPECT_EQ(text.textCursor().selectedText(), "gold");

  Key(Qt::Key_F3);  // Find next repeats the search, forward
  // The search goes on from the end of the selection, 9, and passes over "Gold" at 10.
  EXPECT_EQ(text.textCursor().selectionStart(), 15);
  QString notFound;
  qtest::WhenMessage("File Editor", &notFound);
  // The cursor is now behind the last match and the search does not wrap round to the one at 5.
  Choose(CM_EDITFINDNEXT);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(notFound, "\"gold\" was not found after the cursor.");
  EXPECT_EQ(text.textCursor().selectionStart(), 15);  // nothing moved

  // Replace one: the found text is replaced and the next one found.
  text.moveCursor(QTextCursor::Start);
  qtest::WhenModal("Replace", [](QWidget& dialog) {
    dialog.findChild<QLineEdit*>("findWhat")->setText("gold");
    dialog.findChild<QLineEdit*>("replaceWith")->setText("silver");
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("matchCase")->isChecked());  // kept from the last search
    qtest::ClickButton(dialog, "Find next");
    qtest::ClickButton(dialog, "Replace");
    qtest::ClickButton(dialog, "Close");
  });
  Choose(CM_EDITREPLACE);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(text.toPlainText(), "GOLD silver Gold gold");
  EXPECT_EQ(text.textCursor().selectedText(), "gold");
  // "silver" is two letters longer than "gold", so the last word moved from 15 to 17.
  EXPECT_EQ(text.textCursor().selectionStart(), 17);

  // Replace all without matching case, undone in one step.
  QString status;
  // The search text is not set again: "gold" is expected to be kept from the search before.
  qtest::WhenModal("Replace", [&status](QWidget& dialog) {
    dialog.findChild<QCheckBox*>("matchCase")->setChecked(false);
    dialog.findChild<QLineEdit*>("replaceWith")->setText("X");
    qtest::ClickButton(dialog, "Replace all");
    // Read while the dialog is still open, since Escape ends it.
    status = dialog.findChild<QLabel*>("status")->text();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  Choose(CM_EDITREPLACE);
  ASSERT_TRUE(qtest::ModalsHandled());
  // The cursor stood at 17, yet "GOLD" at 0 is replaced too: Replace all covers the whole text,
  // not just what follows the cursor.
  EXPECT_EQ(text.toPlainText(), "X silver X X");
  EXPECT_EQ(status, "3 replacements made.");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(text.toPlainText(), "GOLD silver Gold gold");

  Choose(CM_EDITCLEAR);
  EXPECT_EQ(text.toPlainText(), "");
  // Clear has to be an edit that can be undone; setting the text anew with setPlainText() would
  // drop the undo history.
  Choose(CM_EDITUNDO);
  EXPECT_EQ(text.toPlainText(), "GOLD silver Gold gold");
}

TEST_F(EditorQtTest, ALatin1FileRoundTripsByteForByte) {
  std::string every;  // every byte but NUL, line ends and no-break space among them
  // The counter is an int because an unsigned char would wrap to 0 and never reach 256.
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  const std::string path = dir_ / "LATIN1.TXT";
  test::WriteFile(path, every);
  OpenFile(path);
  EXPECT_EQ(Window()->windowTitle(), "File Editor - LATIN1.TXT");
  Save();
  // Bytes 10 and 13 are not neighbours here, so a lone LF and a lone CR must each survive, as must
  // 0xA0, which Qt's toPlainText() turns into a plain space.
  EXPECT_EQ(test::ReadFile(path), every);

  // Changed, it is still written in Latin-1, with its own line ends.
  const std::string line =
      "Z\xfcrich\xa0"
      "930104\r\nGen\xe8ve \xff\r\n";
  test::WriteFile(path, line);
  WhenFileDialog("Open file", path);
  // Opens in the editor already on screen; OpenFile() would trigger the main menu's command again,
  // which is refused while an editor is open.
  Choose(CM_FILEOPEN);
  ASSERT_TRUE(qtest::ModalsHandled());
  QPlainTextEdit& text = Text();
  EXPECT_EQ(text.document()->findBlockByNumber(1).text(), QString::fromUtf8("Gen\xc3\xa8ve \xc3\xbf"));
  text.moveCursor(QTextCursor::End);
  // The character travels as the event's text, so "â" needs no key code of its own.
  for (const QChar c : QString::fromUtf8("B\xc3\xa2le"))  // typed, one key each
    QTest::sendKeyEvent(QTest::Click, &text, Qt::Key_unknown, QString(c), Qt::NoModifier);
  Save();
  // "â" is the single byte E2 in Latin-1; the two bytes C3 A2 would mean the file was written as
  // UTF-8.
  EXPECT_EQ(test::ReadFile(path), line + "B\xe2le");
}

TEST_F(EditorQtTest, ClosingTheMainWindowAsksAboutChangesAndCancellingKeepsBothWindows) {
  const std::string path = dir_ / "GOLD.DAT";
  test::WriteFile(path, "930104 1 2 3 4\r\n");
  OpenFile(path);
  // The file ends with CR LF, so the end is an empty last line and the typed bar becomes a line of
  // its own.
  Text().moveCursor(QTextCursor::End);
  QTest::keyClicks(&Text(), "930105 2 3 4 5");

  QString question;
  qtest::WhenModal("File Editor", [&question](QWidget& box) {
    question = qtest::MessageText(box);
    QTest::keyClick(&box, Qt::Key_Escape);  // Escape cancels
  });
  // close() returns false when the window refuses the close event, which is how Cancel in the
  // editor's question reaches the main window.
  EXPECT_FALSE(program_.window->close());
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(question, "The text of GOLD.DAT has changed.\n\nSave the changes?");
  EXPECT_TRUE(program_.window->isVisible());
  ASSERT_NE(Window(), nullptr);
  EXPECT_NE(program_.frame->Editor(), nullptr);

  qtest::WhenModal("File Editor", [](QWidget& box) { qtest::ClickButton(box, "Save"); });
  EXPECT_TRUE(program_.window->close());
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(program_.frame->Editor(), nullptr);
  EXPECT_EQ(Window(), nullptr);
  // No line end is added after the last line, as none was typed.
  EXPECT_EQ(test::ReadFile(path), "930104 1 2 3 4\r\n930105 2 3 4 5");
}

TEST_F(EditorQtTest, TheEditorsCloseButtonAsksAndExitClosesAnUnchangedEditor) {
  OpenEditor();
  QTest::keyClicks(&Text(), "draft");
  qtest::WhenModal("File Editor", [](QWidget& box) { qtest::ClickButton(box, "Cancel"); });
  EXPECT_FALSE(Window()->close());
  ASSERT_TRUE(qtest::ModalsHandled());
  ASSERT_NE(Window(), nullptr);

  QString refusal;
  qtest::WhenMessage("ORVANT 1.5", &refusal);
  program_.Trigger(CM_EDITDATAFILE);  // still open: refused
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(refusal, "Only one edit window allowed.");

  qtest::WhenModal("File Editor", [](QWidget& box) { qtest::ClickButton(box, "Discard"); });
  // Discard closes at once: the text has no file name, but no file dialog is asked for.
  EXPECT_TRUE(Window()->close());
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(program_.frame->Editor(), nullptr);
  EXPECT_EQ(Window(), nullptr);

  // A second opening must start afresh, without the discarded draft or its modified flag.
  OpenEditor();
  EXPECT_EQ(Window()->windowTitle(), "File Editor - (Untitled)");
  // This is the Exit of the editor's own menu: it closes the editor.
  Choose(CM_EXIT);  // nothing changed: no question
  EXPECT_EQ(program_.frame->Editor(), nullptr);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(EditorQtTest, AnEditorLeftOpenGoesWithTheMainWindowsWidget) {
  OpenEditor();
  QTest::keyClicks(&Text(), "draft");  // changed, but nothing is left to ask as the widgets go
  // Destroys the window without close(), so no close event gives the editor a chance to ask.
  program_.window.reset();
  // The frame outlives the window, and the fixture's destructor calls through this pointer unless
  // it is null.
  EXPECT_EQ(program_.frame->Editor(), nullptr) << "the main window learnt that its editor went";
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(EditorQtTest, TheMenuHasTheStandardKeys) {
  QtEditorWidget& window = OpenEditor();
  // Expected keys are named by their standard role because the actual combination depends on the
  // platform.
  const struct {
    int id;
    QKeySequence::StandardKey key;
  } cases[] = {{CM_FILENEW, QKeySequence::New},          {CM_FILEOPEN, QKeySequence::Open},
               {CM_FILESAVE, QKeySequence::Save},        {CM_EDITUNDO, QKeySequence::Undo},
               {CM_EDITCUT, QKeySequence::Cut},          {CM_EDITCOPY, QKeySequence::Copy},
               {CM_EDITPASTE, QKeySequence::Paste},      {CM_EDITFIND, QKeySequence::Find},
               {CM_EDITFINDNEXT, QKeySequence::FindNext}};
  for (const auto& c : cases) EXPECT_EQ(window.MenuAction(c.id)->shortcut(), QKeySequence(c.key)) << c.id;
  // The ampersand marks the mnemonic letter and is part of the action's text.
  EXPECT_EQ(window.MenuAction(CM_EXIT)->text(), "&Exit");
}

}  // namespace

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/Paths.h"
#include "base/SafeWrite.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "marketdata/DataFileEditor.h"
#include "platform/recording/RecordingEditor.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestSupport.h"

namespace {

using Answer = FileEditorView::Answer;

// Member order matters: cwd_ takes its path from dir_, so dir_ has to be declared first. The
// inherited platform_ is built before both and is there when editors_ attaches to it.
class EditorTest : public test::ProgramTest {
 protected:
  // Window() is called in the body, when the temporary directory is current and editors_ is
  // attached. Start-up has then left its message, and clearing it lets a test compare the complete
  // message list from empty.
  EditorTest() : ProgramTest(TMainWindow::StartUp::ReadPathsFile), cwd_(dir_.path()), editors_(platform_) {
    Window();
    platform_.messages.clear();  // the missing paths file of start-up
  }
  ~EditorTest() override {
    // Leave no window behind, whatever the test left open.
    if (Window().Editor() != nullptr) {
      // Assigning replaces whatever answers the test left in the queue, so a forgotten Cancel
      // cannot keep a changed editor open here. An unchanged editor closes without using the
      // answer.
      editors_.saveChangesAnswers = {Answer::Discard};
      Window().Editor()->CloseWindow();
    }
  }

  // Call this with no editor open. With one open, the command is refused with a message and the
  // reference returned would be to the first editor.
  RecordingEditor& OpenEditor() {
    Window().Command(CM_EDITDATAFILE);
    EXPECT_NE(editors_.Open(), nullptr);
    return *editors_.Open();
  }
  // Opens `path` in a new editor through Open file...
  RecordingEditor& OpenFile(const std::string& path) {
    RecordingEditor& editor = OpenEditor();
    // The name has to be waiting before Choose, since the dialog runs inside the command and takes
    // its result from this queue.
    editors_.openNames.push_back(path);
    editor.Choose(CM_FILEOPEN);
    return editor;
  }
  // Asks for the directory at the time of the call, so a test that moves elsewhere has to take the
  // value after the move.
  std::string Here() const { return CurrentDirectory(); }

  test::TempDir dir_;
  test::ScopedCwd cwd_;
  RecordingEditors editors_;
};

TEST_F(EditorTest, EditDataFileOpensOneUntitledEditorAndRefusesASecond) {
  RecordingEditor& editor = OpenEditor();
  EXPECT_TRUE(editor.shown);
  EXPECT_EQ(editor.caption, "File Editor - (Untitled)");
  EXPECT_EQ(editor.text, "");
  EXPECT_EQ(Window().Editor(), &editor.Window());
  EXPECT_EQ(Window().Editor()->Title(), "File Editor");
  // Addresses are compared, not contents: the window has to use the one template EditorMenu()
  // hands out.
  EXPECT_EQ(&Window().Editor()->GetMenu()->Template(), &EditorMenu());
  // Unsaved text gives the second command something to lose. That questions stays empty below
  // shows the refusal comes before any question about changes.
  editor.Type("930104 1 2 3 4\n");

  Window().Command(CM_EDITDATAFILE);
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"Only one edit window allowed."});
  EXPECT_EQ(platform_.messages[0].form, MessageForm::Refusal);
  EXPECT_EQ(editors_.created, 1);
  EXPECT_EQ(editors_.Open(), &editor);
  EXPECT_EQ(editor.text, "930104 1 2 3 4\n");
  EXPECT_TRUE(editors_.questions.empty());
}

// Exit and the window's system menu both end the editor; a new one can then be opened.
TEST_F(EditorTest, ClosingTheEditorLetsANewUntitledOneOpen) {
  for (const bool throughExit : {true, false}) {
    // A named file with content is opened first, so that an untitled, empty successor proves
    // neither name nor text is carried over from the closed editor.
    test::WriteFile(dir_ / "GOLD.DAT", "930104 1 2 3 4\r\n");
    RecordingEditor& editor = OpenFile(dir_ / "GOLD.DAT");
    if (throughExit) {
      editor.Choose(CM_EXIT);
    } else {
      EXPECT_TRUE(editor.CloseThroughSystemMenu());
    }
    EXPECT_EQ(Window().Editor(), nullptr) << throughExit;
    EXPECT_EQ(editors_.Open(), nullptr);
    RecordingEditor& next = OpenEditor();
    EXPECT_EQ(next.caption, "File Editor - (Untitled)");
    EXPECT_EQ(next.text, "");
    next.Choose(CM_EXIT);
  }
  // Two rounds with two editors each, one for GOLD.DAT and one untitled, make 4.
  EXPECT_EQ(editors_.created, 4);
  EXPECT_TRUE(platform_.messages.empty());
  EXPECT_TRUE(editors_.questions.empty());  // nothing was changed
}

TEST_F(EditorTest, ACancelledCloseKeepsTheEditorOpen) {
  RecordingEditor& editor = OpenEditor();
  editor.Type("changed");
  // One Cancel for CM_EXIT and one for the system menu. Both ways have to ask, which the two
  // recorded questions confirm.
  editors_.saveChangesAnswers = {Answer::Cancel, Answer::Cancel};
  editor.Choose(CM_EXIT);
  EXPECT_FALSE(editor.CloseThroughSystemMenu());
  EXPECT_EQ(editors_.questions, (std::vector<std::string>{"(Untitled)", "(Untitled)"}));
  EXPECT_EQ(Window().Editor(), &editor.Window());
  EXPECT_FALSE(editor.destroyed);
  EXPECT_EQ(editor.text, "changed");
  // The kept editor still counts as the one allowed window, so a cancelled close must not have
  // cleared the main window's pointer to it.
  Window().Command(CM_EDITDATAFILE);
  EXPECT_EQ(platform_.MessageTexts(), std::vector<std::string>{"Only one edit window allowed."});

  editors_.saveChangesAnswers = {Answer::Discard};
  editor.Choose(CM_EXIT);
  EXPECT_EQ(Window().Editor(), nullptr);
}

TEST_F(EditorTest, SavingAnUntitledTextOnCloseAsksForANameInTheCurrentDirectory) {
  RecordingEditor& editor = OpenEditor();
  editor.Type("930104 1 2 3 4\n930105 2 3 4 5\n");
  EnterDirectory(dir_ / "..");  // the dialog starts where the program stands at that moment
  // Read after EnterDirectory, for this is the directory the dialog must start in. The name chosen
  // below lies in dir_ instead, so the starting directory and the target of the save are told
  // apart.
  const std::string here = Here();
  editors_.saveChangesAnswers = {Answer::Save};
  editors_.saveNames = {dir_ / "NEW.DAT"};
  editor.Choose(CM_EXIT);
  EXPECT_EQ(editors_.dialogDirectories, std::vector<std::string>{here});
  // Text that came from no file gets CR LF line ends: the typed "\n" after each bar is stored as
  // "\r\n".
  EXPECT_EQ(test::ReadFile(dir_ / "NEW.DAT"), "930104 1 2 3 4\r\n930105 2 3 4 5\r\n");
  EXPECT_EQ(Window().Editor(), nullptr);
}

TEST_F(EditorTest, CancellingTheSaveDialogOfAnUntitledTextKeepsTheEditorOpen) {
  RecordingEditor& editor = OpenEditor();
  editor.Type("x");
  editors_.saveChangesAnswers = {Answer::Save};
  // An empty optional plays the user cancelling the dialog. Answering Save is then not enough to
  // close: with no name nothing was stored, so the window stays and the text still counts as
  // modified.
  editors_.saveNames = {std::nullopt};
  EXPECT_FALSE(editor.CloseThroughSystemMenu());
  EXPECT_EQ(Window().Editor(), &editor.Window());
  EXPECT_TRUE(editor.modified);
}

TEST_F(EditorTest, ClosingTheMainWindowClosesTheEditorAskingAboutChanges) {
  EXPECT_TRUE(Window().CanClose());  // no editor
  OpenEditor();
  EXPECT_TRUE(Window().CanClose());  // an unchanged editor closes without a question
  // CanClose is more than a query: by the time it returns true the editor is gone, which is why
  // the next part opens a new one.
  EXPECT_EQ(Window().Editor(), nullptr);
  EXPECT_TRUE(editors_.questions.empty());

  const std::string path = dir_ / "GOLD.DAT";
  test::WriteFile(path, "930104 1 2 3 4\r\n");
  RecordingEditor& changed = OpenFile(path);
  changed.Type("930105 2 3 4 5\n");
  editors_.saveChangesAnswers = {Answer::Cancel};
  EXPECT_FALSE(Window().CanClose());
  EXPECT_EQ(Window().Editor(), &changed.Window());
  // The question shows the bare file name, although the file was opened by its full path.
  EXPECT_EQ(editors_.questions, std::vector<std::string>{"GOLD.DAT"});

  editors_.saveChangesAnswers = {Answer::Save};
  EXPECT_TRUE(Window().CanClose());
  EXPECT_EQ(Window().Editor(), nullptr);
  EXPECT_EQ(test::ReadFile(path), "930104 1 2 3 4\r\n930105 2 3 4 5\r\n");
}

TEST_F(EditorTest, TheAboutBoxOpenedBesideTheEditorChangesNothing) {
  RecordingEditor& editor = OpenEditor();
  editor.Type("unsaved");
  // The dialog is announced before the command that opens it. AllScriptsUsed below then proves
  // that the About box really ran, without which the unchanged editor would prove nothing.
  platform_.ExpectDialog("DIA_1");
  Window().Command(CM_ABOUT);
  EXPECT_TRUE(platform_.AllScriptsUsed());
  EXPECT_EQ(Window().Editor(), &editor.Window());
  EXPECT_EQ(editors_.Open(), &editor);
  EXPECT_EQ(editor.text, "unsaved");
  EXPECT_TRUE(editor.modified);
  EXPECT_TRUE(platform_.messages.empty());
  EXPECT_TRUE(editors_.questions.empty());
}

TEST_F(EditorTest, OpenChangeSaveKeepsTheFilesOwnLineEnds) {
  // Both contents look the same in the editor, with "\n" ends, so the file's own line end has to
  // be remembered apart from the text. The typed "930106 3 4 5 6\n" reaches the disk with "\r\n"
  // in the first case and with "\n" in the second.
  struct Case {
    const char* content;
    const char* afterTyping;
  };
  const Case cases[] = {
      {"930104 1 2 3 4\r\n930105 2 3 4 5\r\n", "930104 1 2 3 4\r\n930105 2 3 4 5\r\n930106 3 4 5 6\r\n"},
      {"930104 1 2 3 4\n930105 2 3 4 5\n", "930104 1 2 3 4\n930105 2 3 4 5\n930106 3 4 5 6\n"},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ / "GOLD.DAT";
    test::WriteFile(path, c.content);
    RecordingEditor& editor = OpenFile(path);
    // The list grows by one entry with each dialog, so the last one belongs to this round.
    EXPECT_EQ(editors_.dialogDirectories.back(), Here());
    EXPECT_EQ(editor.caption, "File Editor - GOLD.DAT");
    EXPECT_EQ(editor.text, "930104 1 2 3 4\n930105 2 3 4 5\n");
    EXPECT_FALSE(editor.modified);
    editor.Type("930106 3 4 5 6\n");
    editor.Choose(CM_FILESAVE);
    EXPECT_EQ(test::ReadFile(path), c.afterTyping);
    EXPECT_FALSE(editor.modified);
    // No answer is queued, because the save has cleared the modified flag and closing must not
    // ask.
    editor.Choose(CM_EXIT);
    EXPECT_EQ(Window().Editor(), nullptr);
  }
  EXPECT_TRUE(editors_.messages.empty());
  EXPECT_TRUE(editors_.questions.empty());
}

// Saved unchanged, every file comes back byte for byte: mixed line ends, a lone CR, a last line
// without its end, a Ctrl-Z, Latin-1 bytes that are no UTF-8.
TEST_F(EditorTest, AFileSavedUnchangedKeepsEveryByte) {
  std::string latin1;
  // Starts at 1 because a NUL byte would have the file refused as no text. The 255 remaining
  // values include LF, CR, Ctrl-Z and the whole upper half. The counter is an int, as a char could
  // not reach 256 to end the loop.
  for (int b = 1; b < 256; ++b) latin1 += static_cast<char>(b);
  const std::string contents[] = {"a\r\nb\nc\rd", "930104 1 2 3 4\r\n\x1a", latin1,
                                  "Z\xfcrich 930104\r\nM\xfcnchen\r\n", "caf\xc3\xa9\r\n"};
  for (const std::string& content : contents) {
    const std::string path = dir_ / "ANY.DAT";
    test::WriteFile(path, content);
    RecordingEditor& editor = OpenFile(path);
    editor.Choose(CM_FILESAVE);
    EXPECT_EQ(test::ReadFile(path), content);
    editor.Choose(CM_EXIT);
  }
  EXPECT_TRUE(editors_.messages.empty());
}

TEST_F(EditorTest, ALatin1FileChangedIsSavedAsLatin1) {
  const std::string path = dir_ / "MARKETS.TXT";
  test::WriteFile(path, "Z\xfcrich\r\n");
  RecordingEditor& editor = OpenFile(path);
  EXPECT_EQ(editor.text, "Z\xc3\xbcrich\n");  // shown as the character it stands for
  // Typed text is UTF-8, where the u umlaut takes the two bytes C3 BC. The file was read as
  // Latin-1, so the save has to turn them into the single byte FC.
  editor.Type("M\xc3\xbcnchen\n");
  editor.Choose(CM_FILESAVE);
  EXPECT_EQ(test::ReadFile(path), "Z\xfcrich\r\nM\xfcnchen\r\n");

  editor.Type("\xe2\x82\xac\n");  // the euro sign: Latin-1 has none
  editor.Choose(CM_FILESAVE);
  EXPECT_EQ(editors_.messages, std::vector<std::string>{"Could not save file " + path +
                                                        ": the text holds a character that its encoding, "
                                                        "Latin-1, cannot store."});
  // One character that cannot be stored stops the whole save. The file keeps the two lines of the
  // previous save, with no partial third line or substitute character.
  EXPECT_EQ(test::ReadFile(path), "Z\xfcrich\r\nM\xfcnchen\r\n");
  EXPECT_TRUE(editor.modified);
}

TEST_F(EditorTest, FilesThatAreNoTextOrTooLargeAreRefusedWhole) {
  const std::string binary = dir_ / "PROGRAM.EXE";
  // The length is given because a string built from the bare literal would end at the NUL and hold
  // just "MZ", which is a text file.
  test::WriteFile(binary, std::string("MZ\0\x01\x02", 5));
  const std::string huge = dir_ / "HUGE.DAT";
  test::WriteFile(huge, "");
  // Growing the empty file puts it one byte over the limit without writing 32 MB. The added bytes
  // read as NUL, so the expected reason also requires that size is judged before content.
  std::filesystem::resize_file(huge, kMaxEditBytes + 1);
  std::filesystem::create_directory(dir_ / "FOLDER");
  ASSERT_EQ(::mkfifo((dir_ / "FIFO").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {binary, "it is not a text file (it holds a NUL byte)"},
      {huge, "it is too large to edit (more than 32 MB)"},
      {dir_ / "FOLDER", "it is a directory"},
      {dir_ / "FIFO", "it is not a regular file"},  // refused at once: no writer is waited for
      {"/dev/zero", "it is not a regular file"},
      {dir_ / "MISSING.DAT", "No such file or directory"},
  };
  RecordingEditor& editor = OpenEditor();
  editor.Type("kept");
  // The typed text is unsaved, so one Discard is ready for each case. Even so "kept" must survive:
  // agreeing to drop the text must not empty the editor when the new file turns out to be
  // unreadable.
  editors_.saveChangesAnswers.assign(std::size(cases), Answer::Discard);
  for (const auto& c : cases) {
    editors_.openNames = {c.path};
    editor.Choose(CM_FILEOPEN);
    EXPECT_EQ(editors_.messages.back(), "Could not open file " + c.path + ": " + c.reason + ".");
    EXPECT_EQ(editor.text, "kept");
    EXPECT_EQ(editor.caption, "File Editor - (Untitled)");
    EXPECT_EQ(Window().Editor()->FileName(), "");
  }
  EXPECT_EQ(editors_.messages.size(), std::size(cases));
}

// A save that fails part way leaves the file on disk whole and the text still to be saved.
TEST_F(EditorTest, AFailedSaveNamesTheFileAndLeavesItWhole) {
  // Replaces just the rename, so the steps of the save before it run for real. The errno set here
  // supplies the "No space left on device" in the expected message.
  class FailingRename : public FileOps {
   public:
    bool Rename(int, const std::string&, const std::string&) override {
      errno = ENOSPC;
      return false;
    }
  } failing;
  const std::string path = dir_ / "GOLD.DAT";
  test::WriteFile(path, "930104 1 2 3 4\r\n");
  RecordingEditor& editor = OpenFile(path);
  editor.Type("930105 2 3 4 5\n");
  SetFileOps(&failing);
  editor.Choose(CM_FILESAVE);
  // Taken out right after the one save it is meant for. The object is local to this test, so it
  // must not stay registered when the test ends.
  SetFileOps(nullptr);
  EXPECT_EQ(editors_.messages, std::vector<std::string>{"Could not save file " + path + ": No space left on device."});
  EXPECT_EQ(test::ReadFile(path), "930104 1 2 3 4\r\n");
  // GOLD.DAT is the one entry left, so a failed save also has to clear away any file it wrote
  // beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
  EXPECT_TRUE(editor.modified);

  // A save through a path under a regular file fails the same way.
  editors_.saveNames = {path + "/INNER.DAT"};
  editor.Choose(CM_FILESAVEAS);
  EXPECT_EQ(editors_.messages.size(), 2u);
  // A failed Save as must not take over the new name, or the next plain save would go to the wrong
  // path.
  EXPECT_EQ(editor.caption, "File Editor - GOLD.DAT");

  editors_.saveChangesAnswers = {Answer::Cancel};
  editor.Choose(CM_EXIT);
  EXPECT_EQ(Window().Editor(), &editor.Window());
}

TEST_F(EditorTest, NewFileAndSaveAsRenameTheCaption) {
  const std::string path = dir_ / "GOLD.DAT";
  test::WriteFile(path, "930104 1 2 3 4\r\n");
  RecordingEditor& editor = OpenFile(path);
  editors_.saveNames = {dir_ / "COPY.DAT"};
  editor.Choose(CM_FILESAVEAS);
  // Save as proposes the current file's name without its directory.
  EXPECT_EQ(editors_.suggestedNames, std::vector<std::string>{"GOLD.DAT"});
  EXPECT_EQ(editor.caption, "File Editor - COPY.DAT");
  EXPECT_EQ(test::ReadFile(dir_ / "COPY.DAT"), "930104 1 2 3 4\r\n");

  editor.Type("more\n");
  editors_.saveChangesAnswers = {Answer::Cancel};
  editor.Choose(CM_FILENEW);  // cancelled: everything stays
  EXPECT_EQ(editor.caption, "File Editor - COPY.DAT");
  EXPECT_EQ(editor.text, "930104 1 2 3 4\nmore\n");
  editors_.saveChangesAnswers = {Answer::Discard};
  editor.Choose(CM_FILENEW);
  EXPECT_EQ(editor.caption, "File Editor - (Untitled)");
  EXPECT_EQ(editor.text, "");
  // Both questions name COPY.DAT, so after Save as the editor belongs to the copy and no longer to
  // GOLD.DAT.
  EXPECT_EQ(editors_.questions, (std::vector<std::string>{"COPY.DAT", "COPY.DAT"}));
  EXPECT_EQ(test::ReadFile(dir_ / "COPY.DAT"), "930104 1 2 3 4\r\n");
}

TEST_F(EditorTest, TheEditingItemsReachTheEditorAndTheMenuIsTheEditorsOwn) {
  RecordingEditor& editor = OpenEditor();
  // The recorded ids are compared as a sequence, so this order is also the order expected from the
  // editor, with no item lost, doubled or swapped.
  const std::vector<int> editing = {CM_EDITUNDO,  CM_EDITCUT,  CM_EDITCOPY,    CM_EDITPASTE,   CM_EDITDELETE,
                                    CM_EDITCLEAR, CM_EDITFIND, CM_EDITREPLACE, CM_EDITFINDNEXT};
  for (const int id : editing) editor.Choose(id);
  EXPECT_EQ(editors_.editCommands, editing);

  // The menu as the user sees it: popup, id, text, separators.
  std::vector<std::string> shown;
  for (const MenuItem& popup : EditorMenu().popups) {
    shown.push_back(popup.text);
    for (const MenuItem& item : popup.popup)
      shown.push_back(item.separator ? "-" : std::to_string(item.id) + " " + item.text);
  }
  EXPECT_EQ(EditorMenu().name, "EditorMenu");
  // The ids are written as numbers, not as CM_ names, so a changed constant shows up here too. The
  // ampersands are part of the comparison and pin the access keys.
  EXPECT_EQ(shown, (std::vector<std::string>{"&File",
                                             "24329 &New file",
                                             "24330 &Open file...",
                                             "-",
                                             "24333 &Save file",
                                             "24334 Save &as...",
                                             "-",
                                             "24340 &Exit",
                                             "&Edit",
                                             "24325 &Undo",
                                             "-",
                                             "24320 Cu&t",
                                             "24321 &Copy",
                                             "24322 &Paste",
                                             "-",
                                             "24323 &Delete",
                                             "24324 C&lear",
                                             "-",
                                             "24326 &Find",
                                             "24327 &Replace",
                                             "24328 Find &next"}));
}

// Uses a bare Program instead of the fixture, because EditorTest would attach its RecordingEditors
// and the platform could then open editor windows.
TEST(EditorWithoutBackendTest, APlatformWithoutEditorWindowsSaysSoAndOpensNone) {
  test::TempDir dir;
  test::ScopedCwd cwd(dir.path());
  test::Program program(TMainWindow::StartUp::ReadPathsFile);
  TMainWindow& window = program.Window();
  program.platform.messages.clear();
  window.Command(CM_EDITDATAFILE);
  EXPECT_EQ(window.Editor(), nullptr);
  EXPECT_EQ(program.platform.MessageTexts(), std::vector<std::string>{"No editor window can be opened here."});
}

}  // namespace

namespace {

// The save waits for a daily entry at work on the file, like a second daily entry would.
TEST_F(EditorTest, ASaveWhileAnotherProgramKeepsTheFileLockedSavesNothing) {
  const std::string path = dir_ / "GOLD.DAT";
  test::WriteFile(path, "930104 1 2 3 4\r\n");
  RecordingEditor& editor = OpenFile(path);
  editor.Type("930105 2 3 4 5\n");
  // flock ties the lock to this opening of the file. The save opens the file for itself and so
  // meets the lock as another program would, although both run in one process.
  const int held = ::open(path.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // The lock is released only after this returns, so a save that waited for it without limit would
  // hang the test.
  editor.Choose(CM_FILESAVE);
  ::close(held);
  EXPECT_EQ(editors_.messages, std::vector<std::string>{path + " is being changed by another program."});
  EXPECT_EQ(test::ReadFile(path), "930104 1 2 3 4\r\n");
  EXPECT_TRUE(editor.modified);
  // The refused save lost nothing: the same command now succeeds with no retyping, and it clears
  // the modified flag that the first attempt had to leave set.
  editor.Choose(CM_FILESAVE);  // free again: the editor's text is written as it is
  EXPECT_EQ(test::ReadFile(path), "930104 1 2 3 4\r\n930105 2 3 4 5\r\n");
  EXPECT_FALSE(editor.modified);
}

}  // namespace

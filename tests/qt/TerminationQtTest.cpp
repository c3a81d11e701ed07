// The desktop program ended by SIGTERM, SIGINT or SIGHUP with a changed text in its editor: it
// asks nothing, keeps the text in the file's recovery file, leaves the file itself as it was, and
// ends by the signal; the next opening of the file offers the kept text. Ended while it trains,
// it leaves each network file old or new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <filesystem>
#include <functional>

#include "base/SafeWrite.h"
#include "core/MainMenu.h"
#include "marketdata/DataFileEditor.h"
#include "platform/qt/QtTerminationSignals.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Opens `path` in the editor of `program` through its file dialog; `after` expects the windows that
// come after the dialog.
DataFileEditor* OpenInEditor(qtest::Program& program, const std::string& path,
                             const std::function<void()>& after = {}) {
  program.Trigger(CM_EDITDATAFILE);
  DataFileEditor* editor = program.frame->Editor();
  if (editor == nullptr) return nullptr;
  qtest::WhenModal("Open file", [path](QWidget& window) {
    auto* dialog = qobject_cast<QFileDialog*>(&window);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();
  });
  if (after) after();
  editor->CmFileOpen();
  return editor;
}

int Temporaries(const std::string& dir) {
  int found = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (IsTemporaryName(entry.path().filename().string())) ++found;
  return found;
}

// Forks a child that runs `child`, handing it the function that tells this process the child is
// ready for a signal; returns the child's id once it told, -1 when it never did. A child whose
// `child` returns ends with the status 92.
pid_t StartChild(const std::function<void(const std::function<void()>& ready)>& child) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::close(ready[0]);
    child([&ready] {
      if (::write(ready[1], "r", 1) != 1) ::_exit(91);
    });
    ::_exit(92);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool told = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (told) return pid;
  ::waitpid(pid, nullptr, 0);
  return -1;
}

// Sends `signal` to `child` and waits for it to end: its wait status, -1 when it could not.
int EndBy(pid_t child, int signal) {
  int status = 0;
  if (::kill(child, signal) != 0 || ::waitpid(child, &status, 0) != child) return -1;
  return status;
}

class TerminationQtTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationQtTest, KeepsTheEditorsTextAsksNothingAndEndsByTheSignal) {
  const int signal = GetParam();
  test::TempDir dir;
  const test::ScopedCwd cwd(dir.path());
  const std::string path = dir / "NOTES.TXT";
  test::WriteFile(path, "first line\r\nsecond line\r\n");
  const pid_t child = StartChild([&path](const std::function<void()>& ready) {
    // The program with the file open and changed, then at rest in its event loop.
    qtest::Program program;
    DataFileEditor* editor = OpenInEditor(program, path);
    if (editor == nullptr || !qtest::ModalsHandled()) ::_exit(90);
    editor->View()->SetText("first line\nchanged second line\n");
    editor->View()->SetModified(true);
    EndOnTerminationSignalsKeepingEditorTexts();
    // Any question would stay open, and the program would not end: the test would time out.
    ready();
    QApplication::exec();
  });
  ASSERT_GT(child, 0) << "the child did not open the file";
  const int status = EndBy(child, signal);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;

  EXPECT_EQ(test::ReadFile(path), "first line\r\nsecond line\r\n");
  ASSERT_TRUE(fs::exists(path + ".recovered"));
  EXPECT_EQ(test::ReadFile(path + ".recovered"), "first line\r\nchanged second line\r\n");  // in the file's form
  EXPECT_EQ(Temporaries(dir.path()), 0);

  // The next opening offers the kept text; taken, it is the changed text, and Save writes it.
  qtest::Program program;
  QString asked;
  DataFileEditor* editor = OpenInEditor(program, path, [&asked] {
    qtest::WhenModal("File Editor", [&asked](QWidget& box) {
      asked = qobject_cast<QMessageBox*>(&box)->text();
      qtest::ClickButton(box, "Yes");
    });
  });
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(asked.startsWith("A changed text of NOTES.TXT was kept")) << asked.toStdString();
  EXPECT_EQ(editor->View()->GetText(), "first line\nchanged second line\n");
  EXPECT_TRUE(editor->View()->IsModified());
  ASSERT_TRUE(editor->CmFileSave());
  EXPECT_EQ(test::ReadFile(path), "first line\r\nchanged second line\r\n");
  EXPECT_FALSE(fs::exists(path + ".recovered"));
  editor->CloseWindow();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationQtTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// Ended while Train Neural Nets is at work on its thread: each network file is the old one or the
// one orvant-cli writes, and no temporary file is left.
TEST(TerminationDuringTrainingQtTest, EveryNetworkFileIsOldOrNewAndNoTemporaryIsLeft) {
  ASSERT_TRUE(test::RealMarketsPresent());
  test::TempDir dir;
  const test::ScopedCwd cwd(dir.path());
  const std::string data = dir / "data", nets = dir / "nets", cliNets = dir / "cli-nets";
  fs::create_directories(data);
  fs::create_directories(nets);
  for (const char* market : {"CRUDE.DAT", "SILVER.DAT"})
    fs::copy_file(test::MarketsDir() + "/" + market, data + "/" + market);
  for (const char* net : {"CRUDE.NET", "SILVER.NET"}) test::WriteFile(nets + "/" + net, "an old network\r\n");
  ASSERT_EQ(test::RunCommand("'" ORVANT_CLI "' train --data '" + data + "' --nets '" + cliNets +
                             "' CRUDE.DAT SILVER.DAT >/dev/null"),
            0);
  int ended = 0;  // rounds the signal ended: the others finished training first
  for (int round = 0; round < 3; ++round) {
    const pid_t child = StartChild([&](const std::function<void()>& ready) {
      qtest::Program program;
      program.state.Base_Path = dir.path();
      program.state.paths.dataDir = data;
      program.state.paths.netsDir = nets;
      EndOnTerminationSignalsKeepingEditorTexts();
      qtest::WhenModal("Train Neural Nets", [](QWidget& dialog) { qtest::ClickButton(dialog, "Train"); });
      // The old networks are replaced only on Yes.
      qtest::WhenModal("Train Neural Nets", [](QWidget& box) { qtest::ClickButton(box, "Yes"); });
      qtest::WhenModal("ORVANT", [&ready](QWidget&) { ready(); });
      program.Trigger(CM_TRAINNETS);  // returning: training ended before the signal
    });
    ASSERT_GT(child, 0) << "the child did not start training";
    // Some way into the work: the first market, the second, or between them.
    ::usleep(static_cast<useconds_t>(200000 * round));
    const int status = EndBy(child, SIGTERM);
    ASSERT_NE(status, -1);
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 92))
        << "status " << status;
    ended += WIFSIGNALED(status) ? 1 : 0;
    for (const char* net : {"CRUDE.NET", "SILVER.NET"}) {
      const std::string content = test::ReadFile(nets + "/" + net);
      EXPECT_TRUE(content == "an old network\r\n" || content == test::ReadFile(cliNets + "/" + net))
          << net << " in round " << round;
    }
    EXPECT_EQ(Temporaries(nets), 0) << "round " << round;
  }
  EXPECT_GT(ended, 0) << "no signal met the training";
}

}  // namespace

// The platform operations on screen: the three forms of message box, the wait cursor.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <atomic>
#include <chrono>
#include <thread>

#include "tests/qt/QtTestSupport.h"

namespace {

// One case: `caption` is both passed to MessageBox and awaited by WhenModal, so the handler runs
// only if the box takes it as its title.
struct Form {
  MessageForm form;
  const char* caption;
  QMessageBox::Icon icon;
};

TEST(QtMessageBox, EachFormHasItsCaptionIconAndOnlyOk) {
  qtest::Program program;
  const Form forms[] = {
      {MessageForm::Refusal, "ORVANT 1.5", QMessageBox::NoIcon},
      {MessageForm::Information, "Information", QMessageBox::NoIcon},
      {MessageForm::SystemError, "System Error", QMessageBox::Critical},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.caption);
    // A button count of 0 and AutoText differ from what is expected below, so those checks can't
    // pass unless the handler ran.
    QMessageBox::Icon icon{};
    int buttons = 0;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    // Queued before the call, because the polling runs the handler inside the box's own event
    // loop, while its properties can still be read.
    qtest::WhenModal(form.caption, [&](QWidget& box) {
      icon = static_cast<QMessageBox&>(box).icon();
      buttons = static_cast<int>(static_cast<QMessageBox&>(box).buttons().size());
      format = static_cast<QMessageBox&>(box).textFormat();
      text = qtest::AcceptMessage(box);
    });
    // A text that looks like markup is shown as it is: messages quote file names.
    EXPECT_EQ(program.platform.MessageBox(program.frame.get(), "<b>A.DAT</b> & more", form.caption, form.form), 1);
    EXPECT_TRUE(qtest::ModalsHandled());
    EXPECT_EQ(icon, form.icon);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(text, "<b>A.DAT</b> & more");
    EXPECT_EQ(format, Qt::PlainText);
  }
}

TEST(QtPlatform, WaitCursorNests) {
  qtest::Program program;
  program.platform.BeginWaitCursor();
  program.platform.BeginWaitCursor();
  // An assertion rather than an expectation, since the next line dereferences the cursor.
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  program.platform.EndWaitCursor();
  // One of the two begins is still open here, so the override must stay; the second end takes it
  // away.
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  program.platform.EndWaitCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

namespace {

// Long work runs on a thread of its own behind a progress dialog, which Cancel asks to stop.
TEST(QtPlatform, ProgressWorkRunsOffTheWindowsThreadAndCanBeCancelled) {
  qtest::Program program;
  const std::thread::id window = std::this_thread::get_id();
  std::thread::id worker;
  program.platform.RunWithProgress(program.frame.get(), "Working...", [&](const std::function<bool(double)>& progress) {
    worker = std::this_thread::get_id();
    progress(0.5);
  });
  // A default-constructed id stands for no thread, so this check shows that the work ran at all
  // and the next that it ran elsewhere.
  EXPECT_NE(worker, std::thread::id{});
  EXPECT_NE(worker, window);

  std::atomic<bool> stopped = false;
  // Cancel must make `progress` return false: the work loop below has no other exit, and `stopped`
  // is set only after it.
  qtest::WhenModal("ORVANT", [](QWidget& dialog) { static_cast<QProgressDialog&>(dialog).cancel(); });
  program.platform.RunWithProgress(program.frame.get(), "Working...", [&](const std::function<bool(double)>& progress) {
    while (progress(0.1)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stopped = true;
  });
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(qtest::ModalsHandled());
}

}  // namespace

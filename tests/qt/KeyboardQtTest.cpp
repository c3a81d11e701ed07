// The keyboard on the real widgets: Enter presses a dialog's default button whatever was clicked
// last, the keypads answer Backspace and Delete, the field being typed stands in an entry box,
// and the main menu's shortcut keys run their commands unless the item is grayed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "base/ProgramState.h"
#include "core/MainMenu.h"
#include "marketdata/SelectMarketsDialog.h"
#include "reports/ReportParametersDialog.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using Param = ReportParametersControl;

bool FramedAsEntry(QWidget& dialog, ControlId id) {
  auto* label = qobject_cast<QLabel*>(qtest::Control(dialog, id));
  return label != nullptr && label->frameStyle() != QFrame::NoFrame && label->autoFillBackground();
}

TEST(KeyboardQtTest, EnterAfterAParameterKeyPressesDoneAndBackspaceTakesTheLastDigit) {
  qtest::Program program;
  program.state.limits.strstd = 1;
  QString typed, afterBackspace;
  bool keyFocused = false, strengthFramed = false, stopLossFramed = true;
  qtest::WhenModal("Reporting Parameters", [&](QWidget& dialog) {
    strengthFramed = FramedAsEntry(dialog, Param::StrengthField);
    stopLossFramed = FramedAsEntry(dialog, Param::StopLossField);
    qtest::Click(dialog, DigitKey(5));
    qtest::Click(dialog, DigitKey(2));
    typed = qtest::Text(dialog, Param::StrengthField);
    keyFocused = dialog.focusWidget() == qtest::Control(dialog, DigitKey(2));
    qtest::PressKey(dialog, Qt::Key_Backspace);
    afterBackspace = qtest::Text(dialog, Param::StrengthField);
    qtest::PressKey(dialog, Qt::Key_Return);  // Done, though the key "2" has the focus
  });
  program.Trigger(CM_REPORTPARAMETERS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(strengthFramed);
  EXPECT_FALSE(stopLossFramed);
  EXPECT_TRUE(keyFocused);
  EXPECT_EQ(typed, "152");
  EXPECT_EQ(afterBackspace, "15");
  EXPECT_EQ(program.state.limits.strstd, 15);
}

TEST(KeyboardQtTest, DeleteClearsTheEditedFieldAndTheEntryBoxFollowsTheChoice) {
  qtest::Program program;
  program.state.limits.stopstd = 2;
  QString cleared;
  bool stopLossFramed = false, strengthFramed = true;
  qtest::WhenModal("Reporting Parameters", [&](QWidget& dialog) {
    qtest::Click(dialog, Param::StopLoss);
    stopLossFramed = FramedAsEntry(dialog, Param::StopLossField);
    strengthFramed = FramedAsEntry(dialog, Param::StrengthField);
    qtest::PressKey(dialog, Qt::Key_Delete);
    cleared = qtest::Text(dialog, Param::StopLossField);
    qtest::PressKey(dialog, Qt::Key_Escape);  // Cancel: the parameter stays
  });
  program.Trigger(CM_REPORTPARAMETERS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(stopLossFramed);
  EXPECT_FALSE(strengthFramed);
  EXPECT_EQ(cleared, "");
  EXPECT_EQ(program.state.limits.stopstd, 2);
}

TEST(KeyboardQtTest, AGrayedItemsShortcutDoesNothingAndAnEnabledOneRunsItsCommand) {
  qtest::Program program;
  ASSERT_FALSE(program.window->MenuAction(CM_BASICREPORT)->isEnabled());
  EXPECT_EQ(program.window->MenuAction(CM_BASICREPORT)->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
  QApplication::setActiveWindow(program.window.get());
  // The basic report would ask for its markets: no window may open.
  QTest::keyClick(program.window.get(), Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(program.window.get(), Qt::Key_P, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // F1 is the User Guide's key, whose handler the view that shows the guide installs.
  int guideOpened = 0;
  program.frame->SetCommandHandler(CM_USERGUIDE, [&] { ++guideOpened; });
  EXPECT_EQ(program.window->MenuAction(CM_USERGUIDE)->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(program.window->MenuAction(CM_ABOUT)->shortcut().isEmpty());
  QTest::keyClick(program.window.get(), Qt::Key_F1);
  QApplication::processEvents();
  EXPECT_EQ(guideOpened, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A market file name is never cut in a list: the whole name is its entry and its tool tip, and
// a name wider than the list scrolls sideways.
TEST(KeyboardQtTest, AListShowsLongNamesWholeWithAScrollBar) {
  test::TempDir base;
  std::filesystem::create_directory(base / "data");
  for (const char* name : {"RANDOM.DAT", "AVERYLONGMARKETNAME.DAT"}) test::WriteFile(base / "data/" + name, "");
  const test::ScopedCwd cwd(base.path());
  qtest::Program program;
  program.state.paths.dataDir = base / "data";
  QStringList entries, tips;
  bool elides = true, scrolls = false;
  qtest::WhenModal("Select Markets", [&](QWidget& dialog) {
    auto* list = qobject_cast<QListWidget*>(qtest::Control(dialog, SelectMarketsControl::Available));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) {
      entries << list->item(i)->text();
      tips << list->item(i)->toolTip();
    }
    elides = list->textElideMode() != Qt::ElideNone;
    scrolls = list->horizontalScrollBar()->isVisible() && list->horizontalScrollBar()->maximum() > 0;
    qtest::PressKey(dialog, Qt::Key_Escape);
  });
  program.Trigger(CM_SELECTMARKETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(entries, (QStringList{"AVERYLONGMARKETNAME.DAT", "RANDOM.DAT"}));
  EXPECT_EQ(tips, entries);
  EXPECT_FALSE(elides);
  EXPECT_TRUE(scrolls);
}

}  // namespace

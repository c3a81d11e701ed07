// The main window on screen: its menu bar as the menu table gives it, the states mirrored from
// the menu object, the window class, and the messages of start-up, of a refused command and of
// problems about a file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <filesystem>

#include "analysis/NetFileFormat.h"
#include "core/MainMenu.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// One row of the menu as the user sees it: where it sits, its text, whether it can be chosen.
struct Row {
  // A popup inside a popup adds one more part: the item "Data..." of the popup "Paths" under
  // "&System" has the path "&System/Paths/Data...".
  QString path;  // popup texts, then the item's text; "-" for a separator
  // The command number kept in the action's data; 0 for a separator.
  int id;
  bool enabled;
};

// Walks the popup depth first and appends to `rows` in display order. A nested popup gives no row
// of its own: its text only lengthens the path of the items inside it, so a popup without items
// leaves no trace in the result.
void CollectRows(QMenu* menu, const QString& path, std::vector<Row>& rows) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      // The id 0 and the enabled state are fixed here rather than read from the action, so the
      // expected table can state separators as plain rows.
      rows.push_back({path + "/-", 0, true});
    } else if (action->menu() != nullptr) {
      CollectRows(action->menu(), path + "/" + action->text(), rows);
    } else {
      // The text is taken with its "&", so a comparison of paths also checks which letter of an
      // item is underlined.
      rows.push_back({path + "/" + action->text(), action->data().toInt(), action->isEnabled()});
    }
  }
}

// Each entry of the menu bar must be a popup: CollectRows uses the menu it is given without a null
// check.
std::vector<Row> MenuRows(QtMainWindow& window) {
  std::vector<Row> rows;
  for (QAction* popup : window.menuBar()->actions()) CollectRows(popup->menu(), popup->text(), rows);
  return rows;
}

// Compares the whole menu bar with the table position by position, so order counts as well as
// content. The ids need not rise along the menu: 117 and 122 stand between 109 and 110. A new,
// moved or renamed menu item needs the same change here.
TEST(QtMainWindow, MenuBarIsTheMenuTableWithItsInitialStates) {
  qtest::Program program;
  const std::vector<Row> expected = {
      {"&System/About...", 101, true},
      {"&System/Report Parameters...", 102, true},
      {"&System/Paths/Data...", 103, true},
      {"&System/Paths/Output...", 104, true},
      {"&System/Paths/Neural Nets...", 105, true},
      {"&System/Save Paths...", 106, true},
      {"&System/-", 0, true},
      {"&System/Change Current Directory...", 107, true},
      {"&Data/Add Daily Data...", 108, true},
      {"&Data/Edit Data File...", 109, true},
      {"&Data/Import CSV...", 117, true},
      {"&Data/Update Markets...", 122, true},
      {"&Analysis/Select Markets...", 110, true},
      {"&Analysis/PreProcess Data", 111, false},
      {"&Analysis/Correlate", 112, false},
      {"&Analysis/Run Neural Nets", 113, false},
      {"&Analysis/Train Neural Nets...", 118, true},
      {"&Reports/Basic Report...", 114, false},
      {"&Reports/Correlation...", 115, false},
      {"&Reports/Graphs...", 116, false},
      {"&Reports/Market Overview...", 119, false},
      {"&Reports/Verdict History...", 120, true},
      {"&Reports/Chart...", 121, true},
      {"&View/Classic Window", 123, true},
      {"&View/Reset Layout", 124, true},
      {"&Help/User Guide", 125, true},
  };
  const std::vector<Row> rows = MenuRows(*program.window);
  // Must stop the test on a difference, because the loop below indexes both lists with the same
  // `i`.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Names the expected row in each failure of the three checks, which would otherwise show only
    // the differing values.
    SCOPED_TRACE(expected[i].path.toStdString());
    EXPECT_EQ(rows[i].path, expected[i].path);
    EXPECT_EQ(rows[i].id, expected[i].id);
    EXPECT_EQ(rows[i].enabled, expected[i].enabled);
  }
  // The popups of the menu bar answer to Alt and their underlined letter.
  QStringList mnemonics;
  for (QAction* popup : program.window->menuBar()->actions())
    mnemonics << QKeySequence::mnemonic(popup->text()).toString();
  EXPECT_EQ(mnemonics, (QStringList{"Alt+S", "Alt+D", "Alt+A", "Alt+R", "Alt+V", "Alt+H"}));
}

// The events build on each other within one program: each group of checks sees the states left by
// the events before it, so their order matters.
TEST(QtMainWindow, MenuEventsShowInTheMenuBar) {
  qtest::Program program;
  QtMainWindow& window = *program.window;
  program.frame->PreprocessingComplete();  // with no analysis list: Correlate stays grayed
  EXPECT_FALSE(window.MenuAction(CM_PREPROCESSDATA)->isEnabled());
  EXPECT_FALSE(window.MenuAction(CM_CORRELATE)->isEnabled());
  EXPECT_TRUE(window.MenuAction(CM_RUNNEURALNETS)->isEnabled());
  EXPECT_TRUE(window.MenuAction(CM_GRAPHS)->isEnabled());
  EXPECT_TRUE(window.MenuAction(CM_OVERVIEW)->isEnabled());
  program.frame->NeuralNetsFinished();
  // The finished nets open the basic report and gray their own command again.
  EXPECT_TRUE(window.MenuAction(CM_BASICREPORT)->isEnabled());
  EXPECT_FALSE(window.MenuAction(CM_RUNNEURALNETS)->isEnabled());
  program.frame->SelectionConfirmed();  // an empty selection grays the whole analysis
  // Relies on the ids from PreProcess Data to Graphs being consecutive, 111 to 116 in the table
  // above. Market Overview, 119, lies outside that range and is checked on its own.
  for (int id = CM_PREPROCESSDATA; id <= CM_GRAPHS; ++id) EXPECT_FALSE(window.MenuAction(id)->isEnabled()) << id;
  EXPECT_FALSE(window.MenuAction(CM_OVERVIEW)->isEnabled());
  // Commands that need no selected market stay enabled after the empty selection.
  EXPECT_TRUE(window.MenuAction(CM_IMPORTCSV)->isEnabled());
  EXPECT_TRUE(window.MenuAction(CM_TRAINNETS)->isEnabled());
}

// Runs three programs one after another. The first must come up in the default size, the second is
// resized and closed, and the third must come up in the size of the second.
TEST(QtMainWindow, GeometryIsKeptInTheSettingsFromOneRunToTheNext) {
  // The test program's own settings; other tests of it may have closed a window already.
  QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")).clear();
  {
    // The inner block destroys this program before the next one starts, so that no two of them use
    // the same settings at once.
    qtest::Program first;
    EXPECT_EQ(first.window->size(), QSize(640, 480));  // nothing kept yet
  }
  {
    qtest::Program program;
    program.window->resize(700, 520);
    // The new size is expected to be kept by closing the window, so the close has to be accepted,
    // not merely asked for.
    EXPECT_TRUE(program.window->close());
  }
  // The temporary QSettings object serves only to give the name of the settings file, which must
  // by now be on disk.
  EXPECT_TRUE(QFileInfo::exists(QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")).fileName()));
  qtest::Program next;
  EXPECT_EQ(next.window->size(), QSize(700, 520));
}

TEST(QtMainWindow, WindowClassGivesTitleIconAndDarkRedClient) {
  qtest::Program program;
  QtMainWindow& window = *program.window;
  EXPECT_EQ(window.windowTitle(), "ORVANT 1.5");
  EXPECT_FALSE(window.windowIcon().isNull());
  // Renders the central widget into an image, so the colour is checked as painted. The centre and
  // the corner are both sampled, to show that the colour reaches the edge.
  const QImage client = window.centralWidget()->grab().toImage();
  ASSERT_FALSE(client.isNull());
  EXPECT_EQ(client.pixelColor(client.width() / 2, client.height() / 2), QColor(128, 0, 0));
  EXPECT_EQ(client.pixelColor(0, 0), QColor(128, 0, 0));
}

// The empty temporary directory becomes the current one, so the paths file cannot be found there.
// `cwd` is declared after `dir` and is therefore destroyed before it.
TEST(QtMainWindow, MissingPathsFileIsToldBeforeTheWindowShows) {
  test::TempDir dir;
  test::ScopedCwd cwd(dir.path());
  QString text;
  // Starts with a value other than the expected NoIcon, so the check below cannot pass unless the
  // action has run.
  QMessageBox::Icon icon = QMessageBox::Critical;
  // Has to be queued before the Program is constructed: its constructor carries out the start-up,
  // and a modal box opened there holds it up until somebody answers.
  qtest::WhenModal("ORVANT 1.5", [&](QWidget& box) {
    icon = static_cast<QMessageBox&>(box).icon();
    text = qtest::AcceptMessage(box);
  });
  qtest::Program program(TMainWindow::StartUp::ReadPathsFile);
  EXPECT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(text, "Could not find ORVANTX.PTH");
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_TRUE(program.window->isVisible());
}

TEST(QtMainWindow, RefusedCommandShowsItsMessageOwnedByTheWindow) {
  qtest::Program program;
  // Select Markets empties the market list as it opens: cancelled after a confirmed selection,
  // it leaves PreProcess Data enabled, which then refuses.
  SetMarketList(program.state, {"GOLD.DAT"});
  program.frame->SelectionConfirmed();
  // Empties the list without telling the frame window, so the menu item keeps the state that the
  // confirmed selection gave it.
  CleanUpMarketList(program.state);
  QString text;
  QWidget* owner = nullptr;
  QList<QAbstractButton*> buttons;
  qtest::WhenModal("ORVANT 1.5", [&](QWidget& box) {
    // Owner and buttons are noted before AcceptMessage, since pressing OK ends the box.
    owner = box.parentWidget();
    buttons = static_cast<QMessageBox&>(box).buttons();
    text = qtest::AcceptMessage(box);
  });
  program.Trigger(CM_PREPROCESSDATA);
  EXPECT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(text, "No markets selected.");
  EXPECT_EQ(owner, program.window.get());
  EXPECT_EQ(buttons.size(), 1);
  // The refusal leaves the command available, so the user can select markets and try again.
  EXPECT_TRUE(program.window->MenuAction(CM_PREPROCESSDATA)->isEnabled());
}

TEST(QtMainWindow, GrayedItemRunsNothing) {
  qtest::Program program;
  // A fresh program has Correlate grayed, and triggering a disabled QAction does not run its
  // command.
  program.Trigger(CM_CORRELATE);  // would refuse with a message if it ran
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace

namespace {

// The box of a problem about a file keeps its text and names the file on a line of its own,
// unless the text names it already.
TEST(QtMainWindow, AMessageAboutAFileNamesTheFileBelowItsText) {
  test::TempDir base;
  test::ScopedCwd cwd(base.path());
  for (const char* dir : {"data", "nets"}) std::filesystem::create_directory(base / dir);
  // 70 lines are above the 48 that PreProcess Data asks for in its message and 30 are below, so
  // GOLD.DAT goes through and SHORT.DAT is refused.
  test::WriteFile(base / "data/GOLD.DAT", test::SyntheticMarket(70));
  test::WriteFile(base / "data/SHORT.DAT", test::SyntheticMarket(30));
  test::WriteFile(base / "nets/GOLD.NET", FormatNetworkFile(nettest::UniformNetwork(0.5f, 0.0f, 2.0f)));
  test::WriteFile(base / "plain", "not a directory");
  qtest::Program program;
  // In order: data, output and nets directory. The output path is the plain file written above,
  // which makes writing a report fail even for a user with full rights.
  program.state.paths = {base / "data", base / "plain", base / "nets"};
  // The boxes below are expected in the order of this list: first the missing file, then the short
  // one.
  SetMarketList(program.state, {"MISSING.DAT", "SHORT.DAT", "GOLD.DAT"});
  program.frame->SelectionConfirmed();

  QString missing, shortFile, done, report, finished;
  // One command opens all three boxes in turn, so all three are queued before it is triggered.
  qtest::WhenMessage("ORVANT 1.5", &missing);
  qtest::WhenMessage("ORVANT 1.5", &shortFile);
  qtest::WhenMessage("Information", &done);
  program.Trigger(CM_PREPROCESSDATA);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(missing, "File name not found.\nMISSING.DAT");
  EXPECT_EQ(shortFile,
            "Insufficient data in file. SHORT.DAT has 30 lines; PreProcess Data needs at least 48\nSHORT.DAT");
  EXPECT_EQ(done, "Pre-processing complete.");

  // Of the three markets only GOLD.DAT has a report to write, hence one refusal that counts 1
  // report, followed by the closing message.
  qtest::WhenMessage("ORVANT 1.5", &report);
  qtest::WhenMessage("Information", &finished);
  program.Trigger(CM_RUNNEURALNETS);
  ASSERT_TRUE(qtest::ModalsHandled());
  // The output directory is a file: no report can be written there, and the message says so once.
  EXPECT_EQ(report.toStdString(),
            std::string("Could not write report file GOLD.OUT. The output directory " + (base / "plain") +
                        " cannot be written (Not a directory): 1 report was not written. Choose "
                        "another in System > Paths > Output..."));
  EXPECT_EQ(finished, "Neural Nets Finished.");
}

// A frame window that does not let itself be closed (an editor whose user cancelled).
class TStubbornFrame : public TFrameWindow {
 public:
  // The menu is assigned in the constructor, so it is in place before a QtMainWindow is built on
  // the frame.
  TStubbornFrame(ProgramState& state, Platform& platform) : TFrameWindow(state, platform, "Stubborn") {
    AssignMenu(ORVANT2Menu());
  }
  void Command(int) override {}
  bool CanClose() override {
    ++asked;
    return allow;
  }
  // Counts the questions, so that a test can tell one question per close from several.
  int asked = 0;
  bool allow = false;
};

// Shows the same five fields at two widths: at 640 at least one must be cut, at 1800 none may be.
TEST(QtMainWindow, StatusFieldsTooLongForTheWindowAreShortenedAndShownWholeAsTips) {
  qtest::Program program;
  QtMainWindow& window = *program.window;
  const std::vector<std::string> fields = {"Data: /home/trader/markets/of/a/very/long/directory/name",
                                           "Markets: 10000 selected, 10000 loaded", "Last date: 2026-12-31",
                                           "Step: nets run", "Updated: 2026-12-31 18:00 UTC, analysis out of date"};
  program.frame->SetStatus(fields);
  const auto labels = window.statusBar()->findChildren<QLabel*>(QRegularExpression("^status_"));
  ASSERT_EQ(labels.size(), 5);
  for (int width : {640, 1800}) {
    SCOPED_TRACE(width);
    window.resize(width, 480);
    // Lets the resize and the layout it causes take effect before the labels are measured.
    QApplication::processEvents();
    bool shortened = false;
    for (QLabel* label : labels) {
      // The last digit of the object name is the index of the field, "status_3" giving fields[3],
      // so the check does not depend on the order in which the labels are found. One digit is
      // enough for up to ten fields.
      const QString whole =
          QString::fromStdString(fields[static_cast<std::size_t>(label->objectName().back().digitValue())]);
      EXPECT_LE(label->geometry().right(), window.statusBar()->width()) << label->text().toStdString();
      if (label->text() == whole) {
        EXPECT_TRUE(label->toolTip().isEmpty());
      } else {
        shortened = true;
        // U+2026 is the ellipsis that marks the cut; the whole text then has to be in the tool
        // tip.
        EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
        EXPECT_EQ(label->toolTip(), whole);
      }
    }
    EXPECT_EQ(shortened, width == 640);
  }
  EXPECT_EQ(window.StatusTexts().join("|").toStdString(),
            fields[0] + "|" + fields[1] + "|" + fields[2] + "|" + fields[3] + "|" + fields[4]);
}

TEST(QtMainWindow, ClosingAsksTheFrameWindow) {
  ProgramState state;
  QtPlatform platform;
  // Declared before the window built on it, so the frame outlives the window.
  TStubbornFrame frame(state, platform);
  QtMainWindow window(frame);
  window.show();
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  frame.allow = true;
  EXPECT_TRUE(window.close());
  // One question for the refused close and one for the accepted close.
  EXPECT_EQ(frame.asked, 2);
}

}  // namespace

// Template dialogs through real widgets: the controls stand where their templates put them,
// clicks and list selections reach the dialog's handlers, and the widgets show the dialog's
// state whatever the widget would do on its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "core/AboutDialog.h"
#include "core/DataDirDialog.h"
#include "core/MainMenu.h"
#include "platform/Surface.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtDrawingArea.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Dialog units as the templates mean them: a quarter of the layout font's average character
// width (over the alphabet) across, an eighth of its height down; edges rounded.
QRect Expected(const QFont& font, const ControlTemplate& c) {
  // The 52 letters are measured together and divided by their number, then by 4. If they take 364
  // pixels, one letter averages 7 and a unit across is 1.75; a font 16 pixels high makes a unit
  // down 2.
  const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const double across = QFontMetricsF(font).horizontalAdvance(alphabet) / 52.0 / 4.0;
  const double down = QFontMetrics(font).height() / 8.0;
  const auto x = [&](int v) { return static_cast<int>(std::lround(v * across)); };
  const auto y = [&](int v) { return static_cast<int>(std::lround(v * down)); };
  // Both edges are rounded from the origin, not the position and the width, so controls that touch
  // in the template also touch on screen. With 1.75 pixels a unit, x 2 and cx 1 give edges 4 and
  // 5, a width of 1, where rounding the width alone would give 2. The minus one is there because a
  // QRect made from two points includes its bottom right corner.
  return QRect(QPoint(x(c.x), y(c.y)), QPoint(x(c.x + c.cx) - 1, y(c.y + c.cy) - 1));
}

const char* KindName(const QWidget* widget) {
  if (qobject_cast<const QPushButton*>(widget)) return "button";
  if (qobject_cast<const QListWidget*>(widget)) return "list";
  if (qobject_cast<const QLabel*>(widget)) return "text";
  // This test has to stay last: QListWidget and QLabel both derive from QFrame, so asked earlier
  // it would call lists and texts frames.
  if (qobject_cast<const QFrame*>(widget)) return "frame";
  return "other";
}

// Gives template kinds the same words as the overload for widgets, so the two can be compared as
// strings. Both push button kinds answer alike, which leaves the default button to a check of its
// own.
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
      return "button";
    case ControlKind::ListBox:
      return "list";
    case ControlKind::Text:
    // An icon counts as text because it is shown by a QLabel too, one that holds a pixmap.
    case ControlKind::Icon:
      return "text";
    case ControlKind::ShadedFrame:
      return "frame";
    default:
      return "other";
  }
}

// A directory with two subdirectories, listed by the pickers.
class PickerOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creates "data" on the way to "Metals". The program already exists when SetUp runs, so its
    // paths are set here, before a test opens the dialog.
    std::filesystem::create_directories(dir.path() + "/data/Metals");
    std::filesystem::create_directories(dir.path() + "/data/grains");
    program.state.Base_Path = dir.path();
    program.state.paths.dataDir = dir.path() + "/data";
  }
  // The order of these members matters: cwd is initialised from dir.path(), and as members are
  // destroyed in reverse, the program goes first and the directory last.
  test::TempDir dir;
  test::ScopedCwd cwd{dir.path()};
  qtest::Program program;
};

TEST_F(PickerOnScreen, ControlsStandAtTheirTemplatePositions) {
  const DialogTemplate& t = DataDirTemplate();
  // An ASSERT that fails inside the lambda leaves only the lambda, not the test. The flag is set
  // after the last check, so the test can tell that the callback ran through.
  bool checked = false;
  qtest::WhenModal("Data", [&](QWidget& dialog) {
    const QFont font = LayoutFont();
    // The dialog's own size is passed through the same rounding by treating it as a control at 0,
    // 0. Only the size is compared, since the place on the screen is not fixed by the template.
    EXPECT_EQ(dialog.size(), Expected(font, ControlTemplate{kNoId, ControlKind::Text, "", 0, 0, t.cx, t.cy}).size());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a dialog keeps its template's size";
    // Widgets in stacking order: the shaded frame behind all, then the others in template order.
    const QList<QWidget*> children = dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The counts must agree before the loop, which uses one index for both lists. The frame must
    // also be first in the template, as only then do stacking order and template order coincide.
    ASSERT_EQ(static_cast<std::size_t>(children.size()), t.controls.size());
    ASSERT_EQ(t.controls.front().kind, ControlKind::ShadedFrame);
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
      const ControlTemplate& c = t.controls[i];
      QWidget* widget = children[static_cast<qsizetype>(i)];
      SCOPED_TRACE(c.text + " " + std::to_string(c.id));
      EXPECT_EQ(widget->geometry(), Expected(font, c));
      EXPECT_STREQ(KindName(widget), KindName(c.kind));
      EXPECT_EQ(ControlIdOf(widget), c.id);
    }
    EXPECT_TRUE(static_cast<QPushButton*>(qtest::Control(dialog, IDOK))->isDefault());
    EXPECT_EQ(qtest::Text(dialog, IDOK), "Use");
    EXPECT_EQ(static_cast<QListWidget*>(qtest::Control(dialog, DataDirControl::Directories))->verticalScrollBarPolicy(),
              Qt::ScrollBarAlwaysOn);
    checked = true;
    qtest::ClickButton(dialog, "Cancel");
  });
  program.Trigger(CM_DATA);
  EXPECT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(checked);
}

TEST_F(PickerOnScreen, SelectGoesIntoTheChosenSubdirectoryAndCancelRestores) {
  const std::string data = dir.path() + "/data";
  // These are filled while the dialog is open and compared after it has closed, when its widgets
  // can no longer be asked.
  QStringList listed;
  QString labelAfterSelect, labelAfterParent;
  std::string targetAfterSelect;
  qtest::WhenModal("Data", [&](QWidget& dialog) {
    listed = qtest::ListItems(dialog, DataDirControl::Directories);
    qtest::SelectText(dialog, DataDirControl::Directories, "[grains]");
    qtest::Click(dialog, DataDirControl::Select);
    labelAfterSelect = qtest::Text(dialog, DataDirControl::Current);
    // Read before Use or Cancel is pressed: Select already changes the program's data directory,
    // which is why Cancel has something to restore.
    targetAfterSelect = program.state.paths.dataDir;
    qtest::SelectText(dialog, DataDirControl::Directories, "[..]");
    qtest::Click(dialog, DataDirControl::Select);
    labelAfterParent = qtest::Text(dialog, DataDirControl::Current);
    qtest::Click(dialog, IDCANCEL);
  });
  program.Trigger(CM_DATA);
  EXPECT_TRUE(qtest::ModalsHandled());
  ASSERT_GE(listed.size(), 3);
  // The mixed case of the names is deliberate input: a plain byte comparison would put "Metals"
  // before "grains", as capitals sort first, so this order shows that case is ignored.
  EXPECT_EQ(listed.mid(0, 3), (QStringList{"[..]", "[grains]", "[Metals]"}));
  EXPECT_EQ(labelAfterSelect.toStdString(), data + "/grains");
  EXPECT_EQ(targetAfterSelect, data + "/grains");
  EXPECT_EQ(labelAfterParent.toStdString(), data);
  EXPECT_EQ(program.state.paths.dataDir, data) << "Cancel gives back the opening value";
  EXPECT_EQ(test::Cwd(), dir.path()) << "the base directory is current again";
}

TEST_F(PickerOnScreen, DoubleClickGoesInAndUseKeepsTheShownDirectory) {
  qtest::WhenModal("Data", [&](QWidget& dialog) {
    // The row is looked up by its text, so the test does not depend on where the list places the
    // entry.
    const int row = static_cast<int>(qtest::ListItems(dialog, DataDirControl::Directories).indexOf("[Metals]"));
    qtest::DoubleClickRow(dialog, DataDirControl::Directories, row);
    EXPECT_EQ(qtest::Text(dialog, DataDirControl::Current).toStdString(), dir.path() + "/data/Metals");
    // Metals is empty, so the way up is what the refilled list starts with. On an empty list
    // value(0) yields an empty string, so the check would fail without an index error.
    EXPECT_EQ(qtest::ListItems(dialog, DataDirControl::Directories).value(0), "[..]");
    qtest::ClickButton(dialog, "Use");
  });
  program.Trigger(CM_DATA);
  EXPECT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(program.state.paths.dataDir, dir.path() + "/data/Metals");
}

TEST(QtDialog, AboutBoxShowsTheIconAndClosesWithEscape) {
  qtest::Program program;
  bool shown = false;
  qtest::WhenModal("ORVANT 1.5", [&](QWidget& dialog) {
    bool hasIcon = false;
    // A label without a picture returns a null pixmap, so one label with a real pixmap is enough
    // to set the flag.
    for (QLabel* label : dialog.findChildren<QLabel*>()) hasIcon = hasIcon || !label->pixmap().isNull();
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(dialog.findChildren<QPushButton*>().isEmpty()) << "the About box has no buttons";
    shown = true;
    qtest::PressKey(dialog, Qt::Key_Escape);
  });
  program.Trigger(CM_ABOUT);
  EXPECT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(shown);
}

// A dialog of radio buttons, a check box and a button that opens a second dialog.
const DialogTemplate& ChoiceTemplate() {
  // Built once and kept for the whole run, so the reference handed to the dialog stays valid. The
  // ids here must match those used by the handlers and control members of TChoiceDlg.
  static const DialogTemplate t{"CHOICE",
                                "Choice",
                                10,
                                10,
                                120,
                                80,
                                {
                                    {201, ControlKind::RadioButton, "&One", 8, 8, 50, 10, kGroup},
                                    {202, ControlKind::RadioButton, "&Two", 8, 20, 50, 10, 0},
                                    {203, ControlKind::CheckBox, "&Mark", 8, 32, 50, 10, kGroup},
                                    {204, ControlKind::PushButton, "&Nested", 70, 8, 40, 14, kGroup},
                                    {205, ControlKind::Text, "", 8, 50, 100, 8, 0},
                                    {IDOK, ControlKind::DefPushButton, "OK", 70, 56, 40, 14, kGroup},
                                }};
  return t;
}

class TChoiceDlg : public TDialog {
 public:
  explicit TChoiceDlg(TWindow* parent) : TDialog(parent, ChoiceTemplate()) {
    Respond(204, Notify::Clicked, &TChoiceDlg::OpenNested);
    Respond(203, Notify::Clicked, &TChoiceDlg::Marked);
  }
  // Marks a radio button at the start, so that the test's first click lands on one that is already
  // marked.
  void SetupWindow() override { One.Check(); }
  void OpenNested() {
    AboutDialog about(this);
    // ExecDialog returns only when the About box has closed, so the result is stored before the
    // text says "back", and the test can read that text right after its click.
    nestedResult = GetPlatform().ExecDialog(about);
    Status.SetText("back");
  }
  // The box refuses to be unmarked once marked.
  void Marked() {
    // The first click marks the box and nothing is done here. The second unmarks it, GetCheck is
    // false and the mark is set again, so the widget has to follow the dialog and not its own
    // toggling.
    if (!Mark.GetCheck()) Mark.Check();
  }
  TRadioButton One{this, 201};
  TRadioButton Two{this, 202};
  TCheckBox Mark{this, 203};
  TStatic Status{this, 205};
  int nestedResult = 0;
};

TEST(QtDialog, WidgetsShowTheDialogsMarksAndNestedDialogsRun) {
  qtest::Program program;
  TChoiceDlg dialog(program.frame.get());
  qtest::WhenModal("Choice", [&](QWidget& window) {
    // QAbstractButton is the common base of radio buttons and check boxes, so one cast serves ids
    // 201 to 203.
    auto checked = [&](int id) { return static_cast<QAbstractButton*>(qtest::Control(window, id))->isChecked(); };
    EXPECT_TRUE(checked(201)) << "set up before the dialog shows";
    qtest::Click(window, 201);  // a click on the marked radio button leaves it marked
    EXPECT_TRUE(checked(201));
    qtest::Click(window, 202);
    EXPECT_FALSE(checked(201));
    EXPECT_TRUE(checked(202));
    qtest::Click(window, 203);
    qtest::Click(window, 203);  // the handler marks it again
    EXPECT_TRUE(checked(203));
    // The inner callback must be registered before the click on 204, because that click does not
    // return until the About box is closed.
    qtest::WhenModal("ORVANT 1.5", [](QWidget& about) { qtest::PressKey(about, Qt::Key_Escape); });
    qtest::Click(window, 204);
    EXPECT_EQ(qtest::Text(window, 205), "back");
    // The focus is moved off the push buttons so that Return goes to the default button, not to a
    // push button that has the focus.
    qtest::Control(window, 202)->setFocus();
    qtest::PressKey(window, Qt::Key_Return);  // the default button
  });
  const int result = program.platform.ExecDialog(dialog);
  EXPECT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.nestedResult, IDCANCEL);
  // The control objects belong to the dialog object, so their marks can still be read after the
  // window has closed.
  EXPECT_TRUE(dialog.Two.GetCheck());
  EXPECT_FALSE(dialog.One.GetCheck());
}

}  // namespace

namespace {

// A dialog that draws a red diagonal on its drawing control and tells in a text what it drew.
const DialogTemplate& PaintingTemplate() {
  static const DialogTemplate t{"PAINTING",
                                "Painting",
                                10,
                                10,
                                120,
                                80,
                                {
                                    {301, ControlKind::DrawingArea, "", 4, 4, 80, 60, 0},
                                    {302, ControlKind::Text, "", 4, 68, 80, 8, 0},
                                }};
  return t;
}

class TPaintingDlg : public TDialog {
 public:
  explicit TPaintingDlg(TWindow* parent) : TDialog(parent, PaintingTemplate()) {}
  bool Paints() const override { return true; }
  void PaintWindows() override {
    // Counted before the surface is asked for, so the number tells how often painting was
    // requested, even if no surface was given.
    ++paints;
    std::unique_ptr<TSurface> surface = GetSurface(301);
    if (surface == nullptr) return;
    width = surface->Width();
    surface->SelectPen(surface->CreatePen(1, Color{255, 0, 0}));
    surface->MoveTo(0, 0);
    // Runs corner to corner at whatever size the area has, which lets the test work out a point on
    // the line from the picture's proportions.
    surface->LineTo(surface->Width(), surface->Height());
    Said.SetText("drawn " + std::to_string(paints));
  }
  // Counted apart from the paints, so the test can wait until painting is over before it takes the
  // picture.
  void AfterPaint() override { ++afterPaints; }
  TStatic Said{this, 302};
  int paints = 0, afterPaints = 0, width = 0;
};

TEST(QtDialog, PaintingDialogDrawsOnItsAreaOutsideThePaintEvent) {
  qtest::Program program;
  TPaintingDlg dialog(program.frame.get());
  QImage picture;
  QString said;
  int areaWidth = 0;
  qtest::WhenModal("Painting", [&](QWidget& window) {
    // The first paint is queued once the dialog shows.
    ASSERT_TRUE(qtest::WaitUntil([&] { return dialog.afterPaints > 0; }, "the first paint"));
    auto* area = qobject_cast<QtDrawingArea*>(qtest::Control(window, 301));
    ASSERT_NE(area, nullptr);
    areaWidth = area->width();
    // Picture and text are taken while the window is open and examined after Escape has closed it.
    picture = area->Picture();
    said = qtest::Text(window, 302);
    qtest::PressKey(window, Qt::Key_Escape);
  });
  program.platform.ExecDialog(dialog);
  EXPECT_TRUE(qtest::ModalsHandled());
  // Exactly one paint: setting the text while painting and reading the picture must not start
  // another.
  EXPECT_EQ(dialog.paints, 1);
  EXPECT_EQ(dialog.afterPaints, 1);
  EXPECT_EQ(dialog.width, areaWidth);
  ASSERT_FALSE(picture.isNull());
  // A point on the diagonal: in a picture 160 by 120, x 10 gives y 1200 / 160, cut to 7. The top
  // right corner, checked next, lies far from the line and must still be white.
  EXPECT_EQ(picture.pixelColor(10, 10 * picture.height() / picture.width()), QColor(255, 0, 0));
  EXPECT_EQ(picture.pixelColor(picture.width() - 1, 0), QColor(255, 255, 255));
  EXPECT_EQ(said, "drawn 1") << "a text set while painting is shown after it";
}

}  // namespace

namespace {

// A keypad of two keys whose handler writes what was pressed into a text.
const DialogTemplate& KeypadTemplate() {
  // Each key's caption is the bare character, with no ampersand, and the test expects that
  // character on the keyboard to press it. OK is the default button, so Return can end the dialog.
  static const DialogTemplate t{"KEYS",
                                "Keys",
                                10,
                                10,
                                100,
                                60,
                                {
                                    {207, ControlKind::PushButton, "7", 4, 4, 24, 14, 0},
                                    {211, ControlKind::PushButton, ".", 32, 4, 24, 14, 0},
                                    {205, ControlKind::Text, "", 4, 24, 80, 8, 0},
                                    {IDOK, ControlKind::DefPushButton, "OK", 4, 40, 24, 14, 0},
                                }};
  return t;
}

class TKeysDlg : public TDialog {
 public:
  explicit TKeysDlg(TWindow* parent) : TDialog(parent, KeypadTemplate()) {
    Respond(207, Notify::Clicked, &TKeysDlg::Seven);
    Respond(211, Notify::Clicked, &TKeysDlg::Point);
  }
  // Appends to what the text already shows, so the order and number of presses can be read from
  // it.
  void Seven() { Typed.SetText(Typed.GetText() + "7"); }
  void Point() { Typed.SetText(Typed.GetText() + "."); }
  TStatic Typed{this, 205};
};

TEST(QtDialog, KeypadKeysArePressedByTheirKeysOnTheKeyboard) {
  qtest::Program program;
  TKeysDlg dialog(program.frame.get());
  qtest::WhenModal("Keys", [&](QWidget& window) {
    // Shortcuts act in the active window, which the offscreen platform does not make by itself.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // No keypad button is clicked or given the focus by the test, so the text can grow only if the
    // keys themselves reach the buttons: two sevens and a point make "77.".
    qtest::PressKey(window, Qt::Key_7);
    qtest::PressKey(window, Qt::Key_7);
    qtest::PressKey(window, Qt::Key_Period);
    EXPECT_EQ(qtest::Text(window, 205), "77.");
    qtest::PressKey(window, Qt::Key_Return);
  });
  EXPECT_EQ(program.platform.ExecDialog(dialog), IDOK);
  EXPECT_TRUE(qtest::ModalsHandled());
  // The same text is read again from the dialog's control after closing, to show that it agrees
  // with what the widget displayed.
  EXPECT_EQ(dialog.Typed.GetText(), "77.");
}

}  // namespace

// Data > Add Daily Data... through the real widgets: the market chosen in "Select Market", a bar
// clicked on the keypad, the market file on disk with the new line; and the editor, open on the
// same file since before, saving its own text over it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "core/MainMenu.h"
#include "marketdata/DailyBarDialog.h"
#include "marketdata/DailyMarketPickerDialog.h"
#include "marketdata/DataFileEditor.h"
#include "platform/EditWindow.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using Key = DailyBarControl;
using Picker = DailyMarketPickerControl;

bool Checked(QWidget& dialog, Key id) {
  auto* button = qobject_cast<QAbstractButton*>(qtest::Control(dialog, id));
  return button != nullptr && button->isChecked();
}

// Clicks the keys of `keys`, digits and ".".
void Type(QWidget& keypad, std::string_view keys) {
  for (char key : keys) qtest::Click(keypad, key == '.' ? Key::Point : DigitKey(key - '0'));
}

const char kGold[] = "200101 1 2 3 4\r\n200102 1.5 2.5 1 2\r\n";

class DailyEntryOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(data);
    test::WriteFile(data + "/GOLD.DAT", kGold);
    test::WriteFile(data + "/SILVER.DAT", "200101 5 6 4 5\r\n");
    program.state.paths.dataDir = data;
  }
  std::string Gold() const { return test::ReadFile(data + "/GOLD.DAT"); }

  // The market picker: selects `file`, opens the keypad on it with Add..., then closes.
  static void PickForTheKeypad(const char* file) {
    qtest::WhenModal("Select Market", [file](QWidget& dialog) {
      ASSERT_TRUE(qtest::SelectText(dialog, Picker::Files, file));
      qtest::Click(dialog, Picker::Select);
      qtest::Click(dialog, Picker::Add);
      qtest::Click(dialog, IDCANCEL);
    });
  }

  // Day 15 of month 6, open 12.5, high 13, low 12, close 12.75, then OK; the year stays the
  // system's. Returns the date the keypad composes.
  static std::string EnterBar(QWidget& keypad, bool byEnter = false) {
    const QString year = qtest::Text(keypad, Key::Year);
    EXPECT_TRUE(Checked(keypad, Key::DateRadio) && Checked(keypad, Key::DayRadio));
    for (Key key : {Key::MonthRadio, Key::Clear, DigitKey(6), Key::DayRadio, DigitKey(1), DigitKey(5), Key::OpenRadio})
      qtest::Click(keypad, key);
    // The widgets show the keypad's marks: one per group, the date parts disabled.
    EXPECT_TRUE(Checked(keypad, Key::OpenRadio));
    for (Key radio : {Key::DateRadio, Key::YearRadio, Key::MonthRadio, Key::DayRadio})
      EXPECT_FALSE(Checked(keypad, radio)) << static_cast<int>(radio);
    for (Key radio : {Key::YearRadio, Key::MonthRadio, Key::DayRadio})
      EXPECT_FALSE(qtest::Control(keypad, radio)->isEnabled()) << static_cast<int>(radio);
    Type(keypad, "12.5");
    for (auto [radio, price] : {std::pair{Key::HighRadio, "13"}, {Key::LowRadio, "12"}, {Key::CloseRadio, "12.75"}}) {
      qtest::Click(keypad, radio);
      Type(keypad, price);
    }
    EXPECT_EQ(qtest::Text(keypad, Key::Month), "6");
    EXPECT_EQ(qtest::Text(keypad, Key::Day), "15");
    EXPECT_EQ(qtest::Text(keypad, Key::Open), "12.5");
    EXPECT_EQ(qtest::Text(keypad, Key::Close), "12.75");
    if (byEnter)
      qtest::PressKey(keypad, Qt::Key_Return);  // the key "5" last clicked has the focus
    else
      qtest::Click(keypad, IDOK);
    return std::to_string(year.toInt() * 10000 + 615);
  }

  test::TempDir base;
  const std::string data = base / "data";
  test::ScopedCwd cwd{base.path()};
  qtest::Program program;
};

TEST_F(DailyEntryOnScreen, AKeypadBarReachesTheFileAndTheEditorSavesItsOwnTextOverIt) {
  // The editor opens GOLD.DAT before the bar is added.
  program.Trigger(CM_EDITDATAFILE);
  ASSERT_NE(program.frame->Editor(), nullptr);
  qtest::WhenModal("Open file", [this](QWidget& window) {
    auto* name = window.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    // Set whole: typed key by key, the file name completer's popup may take the Return.
    name->setText(QString::fromStdString(data + "/GOLD.DAT"));
    QTest::keyClick(name, Qt::Key_Return);
  });
  program.frame->Editor()->Command(CM_FILEOPEN);
  ASSERT_TRUE(qtest::ModalsHandled());
  ASSERT_EQ(program.frame->Editor()->View()->GetText(), "200101 1 2 3 4\n200102 1.5 2.5 1 2\n");

  std::string date;
  qtest::WhenModal("Select Market", [&](QWidget& dialog) {
    EXPECT_EQ(qtest::ListItems(dialog, Picker::Files), (QStringList{"GOLD.DAT", "SILVER.DAT"}));
    EXPECT_FALSE(qtest::Control(dialog, Picker::Add)->isEnabled());
    ASSERT_TRUE(qtest::SelectText(dialog, Picker::Files, "GOLD.DAT"));
    qtest::Click(dialog, Picker::Select);
    EXPECT_EQ(qtest::Text(dialog, Picker::Chosen), "GOLD.DAT");
    EXPECT_TRUE(qtest::Control(dialog, Picker::Add)->isEnabled());
    qtest::Click(dialog, Picker::Add);  // the keypad runs inside this click
    EXPECT_EQ(qtest::Text(dialog, Picker::Chosen), "");
    EXPECT_FALSE(qtest::Control(dialog, Picker::Add)->isEnabled());
    qtest::Click(dialog, IDCANCEL);
  });
  qtest::WhenModal("Add Daily Data", [&](QWidget& keypad) {
    EXPECT_EQ(qtest::Text(keypad, Key::Market), "GOLD.DAT");
    date = EnterBar(keypad);
  });
  program.Trigger(CM_ADDDAILYDATA);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(Gold(), std::string(kGold) + date + "    12.500000    13.000000    12.000000    12.750000\r\n");
  EXPECT_EQ(test::Cwd(), base.path());

  // The editor still holds the text it read; saving asks first, since the file changed on disk,
  // and on Yes writes that text, without the bar.
  QString asked;
  qtest::WhenModal("File Editor", [&asked](QWidget& box) {
    asked = qobject_cast<QMessageBox*>(&box)->text();
    qtest::ClickButton(box, "Yes");
  });
  program.frame->Editor()->Command(CM_FILESAVE);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(asked.startsWith("GOLD.DAT was changed by another program")) << asked.toStdString();
  EXPECT_EQ(Gold(), kGold);
}

TEST_F(DailyEntryOnScreen, ARefusalIsShownOverTheSelectionDialog) {
  std::filesystem::remove(data + "/GOLD.DAT");
  test::WriteFile(data + "/GOLD.DAT", "991231 1 2 3 4\r\n");  // later than the keypad's date until 2099
  QString message;
  PickForTheKeypad("GOLD.DAT");
  qtest::WhenModal("Add Daily Data", [](QWidget& keypad) { EnterBar(keypad); });
  qtest::WhenMessage("ORVANT 1.5", &message);
  program.Trigger(CM_ADDDAILYDATA);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(message, "New data not within 60 day window.\nGOLD.DAT");
  EXPECT_EQ(Gold(), "991231 1 2 3 4\r\n");
}

// Enter presses OK, the default button, whatever key was clicked last; the bar is on disk.
TEST_F(DailyEntryOnScreen, EnterAfterAKeypadKeyPressesOk) {
  std::string date;
  PickForTheKeypad("SILVER.DAT");
  qtest::WhenModal("Add Daily Data", [&](QWidget& keypad) { date = EnterBar(keypad, true); });
  program.Trigger(CM_ADDDAILYDATA);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(test::ReadFile(data + "/SILVER.DAT"),
            "200101 5 6 4 5\r\n" + date + "    12.500000    13.000000    12.000000    12.750000\r\n");
}

// Backspace takes the last character off the field being typed, which stands in an entry box;
// Delete clears it.
TEST_F(DailyEntryOnScreen, BackspaceAndDeleteEditTheFieldBeingTyped) {
  QStringList seen;
  bool dayFramed = false, openFramed = true;
  PickForTheKeypad("GOLD.DAT");
  qtest::WhenModal("Add Daily Data", [&](QWidget& keypad) {
    auto framed = [&keypad](Key id) {
      auto* label = qobject_cast<QLabel*>(qtest::Control(keypad, id));
      return label != nullptr && label->frameStyle() != QFrame::NoFrame;
    };
    dayFramed = framed(Key::Day);
    openFramed = framed(Key::Open);
    Type(keypad, "15");
    qtest::PressKey(keypad, Qt::Key_Backspace);
    seen << qtest::Text(keypad, Key::Day);
    qtest::Click(keypad, Key::OpenRadio);
    Type(keypad, "12.5");
    qtest::PressKey(keypad, Qt::Key_Backspace);
    qtest::PressKey(keypad, Qt::Key_Backspace);
    seen << qtest::Text(keypad, Key::Open) << (framed(Key::Open) && !framed(Key::Day) ? "open boxed" : "");
    qtest::PressKey(keypad, Qt::Key_Delete);
    seen << qtest::Text(keypad, Key::Open) << qtest::Text(keypad, Key::Day);
    qtest::PressKey(keypad, Qt::Key_Escape);
  });
  program.Trigger(CM_ADDDAILYDATA);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_TRUE(dayFramed);
  EXPECT_FALSE(openFramed);
  EXPECT_EQ(seen, (QStringList{"1", "12", "open boxed", "", "1"}));
  EXPECT_EQ(Gold(), kGold);
}

// The arrow keys move among Open, High, Low and Close and choose the button they move to, as a
// click does: the digits then go into the field whose button has the focus.
TEST_F(DailyEntryOnScreen, TheArrowKeysChooseThePriceButtonTheyMoveTo) {
  QStringList focused, typed;
  PickForTheKeypad("GOLD.DAT");
  qtest::WhenModal("Add Daily Data", [&](QWidget& keypad) {
    qtest::Click(keypad, Key::OpenRadio);
    Type(keypad, "1");
    qtest::Control(keypad, Key::OpenRadio)->setFocus(Qt::TabFocusReason);
    for (Qt::Key arrow : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
      QTest::keyClick(keypad.focusWidget(), arrow);
      QWidget* focus = keypad.focusWidget();
      for (auto [radio, name] : {std::pair{Key::OpenRadio, "open"},
                                 {Key::HighRadio, "high"},
                                 {Key::LowRadio, "low"},
                                 {Key::CloseRadio, "close"}})
        if (focus == qtest::Control(keypad, radio)) focused << (Checked(keypad, radio) ? name : "not chosen");
      qtest::Click(keypad, DigitKey(2));
      focus->setFocus(Qt::TabFocusReason);  // the click gave the focus to the key
    }
    for (Key field : {Key::Open, Key::High, Key::Low}) typed << qtest::Text(keypad, field);
    qtest::PressKey(keypad, Qt::Key_Escape);
  });
  program.Trigger(CM_ADDDAILYDATA);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(focused, (QStringList{"high", "low", "high"}));
  EXPECT_EQ(typed, (QStringList{"1", "22", "2"}));
  EXPECT_EQ(Gold(), kGold);
}

// A bar the file would not take is refused on the keypad, which stays open with what was typed.
TEST_F(DailyEntryOnScreen, TheKeypadRefusesABarAndStaysOpen) {
  QString message;
  bool stillOpen = false;
  QString day;
  PickForTheKeypad("GOLD.DAT");
  qtest::WhenModal("Add Daily Data", [&](QWidget& keypad) {
    for (Key key : {DigitKey(1), DigitKey(5), Key::OpenRadio, DigitKey(2)}) qtest::Click(keypad, key);
    qtest::WhenMessage("ORVANT 1.5", &message);
    qtest::Click(keypad, IDOK);
    stillOpen = keypad.isVisible();
    day = qtest::Text(keypad, Key::Day);
    qtest::Click(keypad, IDCANCEL);
  });
  program.Trigger(CM_ADDDAILYDATA);
  ASSERT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(message, "The new bar was not added: the high is missing.");
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(day, "15");
  EXPECT_EQ(Gold(), kGold);
}

}  // namespace

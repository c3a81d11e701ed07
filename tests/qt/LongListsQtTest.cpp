// A picker of ten thousand markets: the list widget takes each name once, when the picker opens
// and when a handler fills it again, not once for every name added before it.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QListWidget>
#include <QTimer>
#include <string>

#include "platform/qt/QtDialogView.h"
#include "reports/BasicReportPickerDialog.h"
#include "reports/CorrelationPickerDialog.h"
#include "tests/qt/QtTestSupport.h"

namespace {

constexpr int kMarkets = 10000;

std::string MarketFile(int i) { return "M" + std::to_string(10000 + i) + ".DAT"; }

// The selection of `count` market files, in order.
void SelectMarkets(ProgramState& state, int count) {
  FileList** tail = &state.Head;
  for (int i = 0; i < count; ++i) {
    FileList* node = state.NewFileNode();
    node->FileName = MarketFile(i);
    *tail = node;
    tail = &node->next;
  }
}

// Counts the rows inserted into a list widget's model.
class InsertionCount {
 public:
  explicit InsertionCount(QListWidget* list) {
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted,
                     [this](const QModelIndex&, int first, int last) { rows_ += last - first + 1; });
  }
  int Rows() const { return rows_; }

 private:
  int rows_ = 0;
};

TEST(LongListsQtTest, APickerFillsTenThousandNamesWithOneInsertionEach) {
  qtest::Program program;
  SelectMarkets(program.state, kMarkets);
  // The picker opened as the platform opens it, with the widget's model watched from the start.
  BasicReportPickerDialog picker(program.frame.get());
  QtDialogView view(picker, nullptr);
  auto* list = qobject_cast<QListWidget*>(qtest::Control(view, BasicReportPickerControl::Markets));
  ASSERT_NE(list, nullptr);
  const InsertionCount inserted(list);
  picker.SetupWindow();
  int shown = -1;
  QString last;
  QTimer::singleShot(0, &view, [&] {
    shown = list->count();
    last = list->item(list->count() - 1)->text();
    view.reject();
  });
  view.Run();
  EXPECT_EQ(shown, kMarkets);
  EXPECT_EQ(last, QString::fromStdString(MarketFile(kMarkets - 1)));
  EXPECT_LE(inserted.Rows(), 2 * kMarkets);
}

TEST(LongListsQtTest, ARefillInOneHandlerIsShownOnceAndATakenNameCostsNoInsertion) {
  using Picker = CorrelationPickerControl;
  qtest::Program program;
  SelectMarkets(program.state, kMarkets);  // and no correlation: the second Use starts the pick again
  int afterFirstUse = -1, afterRefill = -1, insertedByUse = -1, insertedByRefill = -1;
  QString refusal;
  qtest::WhenModal("Correlation", [&](QWidget& dialog) {
    auto* list = qobject_cast<QListWidget*>(qtest::Control(dialog, Picker::Markets));
    ASSERT_NE(list, nullptr);
    const InsertionCount inserted(list);
    qtest::SelectRow(dialog, Picker::Markets, 5);
    qtest::Click(dialog, Picker::Use);
    afterFirstUse = list->count();
    insertedByUse = inserted.Rows();
    qtest::SelectRow(dialog, Picker::Markets, 7);
    qtest::WhenMessage("ORVANT 1.5", &refusal);
    qtest::Click(dialog, Picker::Use);
    afterRefill = list->count();
    insertedByRefill = inserted.Rows() - insertedByUse;
    qtest::ClickButton(dialog, "Cancel");
  });
  CorrelationPickerDialog picker(program.frame.get());
  program.platform.ExecDialog(picker);
  EXPECT_TRUE(qtest::ModalsHandled());
  EXPECT_EQ(afterFirstUse, kMarkets - 1);
  EXPECT_EQ(insertedByUse, 0);
  EXPECT_EQ(refusal, "OOPS!");
  EXPECT_EQ(afterRefill, kMarkets);
  EXPECT_LE(insertedByRefill, 2 * kMarkets);
}

}  // namespace

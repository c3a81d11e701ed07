// The market pickers of the Reports menu on screen, with 1,000 and 10,000 markets selected: the
// time from opening the picker to its first frame with every name in the list, and the time a
// handler takes to fill it again (the correlation picker starts its pick again when a pair has
// no correlation, as it does after the chart). Run offscreen, one thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <string>

#include "base/ProgramState.h"
#include "core/TMainWindow.h"
#include "platform/qt/QtDialogView.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPlatform.h"
#include "reports/BasicReportPickerDialog.h"
#include "reports/CorrelationPickerDialog.h"

namespace {

struct Desktop {
  explicit Desktop(int markets) {
    FileList** tail = &state.Head;
    for (int i = 0; i < markets; ++i) {
      FileList* node = state.NewFileNode();
      node->FileName = "M" + std::to_string(100000 + i) + ".DAT";
      *tail = node;
      tail = &node->next;
    }
    frame = std::make_unique<TMainWindow>(state, platform, "ORVANT", TMainWindow::StartUp::Headless);
    window = std::make_unique<QtMainWindow>(*frame);
    binding = std::make_unique<WidgetBinding>(platform, *frame, window.get());
  }
  ProgramState state;
  QtPlatform platform;
  std::unique_ptr<TMainWindow> frame;
  std::unique_ptr<QtMainWindow> window;
  std::unique_ptr<WidgetBinding> binding;
};

QListWidget* ListOf(QWidget* dialog) { return dialog->findChild<QListWidget*>(); }

void BM_PickerOpens(benchmark::State& st) {
  Desktop desktop(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    BasicReportPickerDialog picker(desktop.frame.get());
    int shown = 0;
    QTimer::singleShot(0, [&] {
      auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      view->grab();  // the first frame, painted into an image: the offscreen window may not be exposed yet
      shown = ListOf(view)->count();
      view->reject();
    });
    desktop.platform.ExecDialog(picker);
    if (shown != st.range(0)) st.SkipWithError("the list was not filled");
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_PickerRefills(benchmark::State& st) {
  Desktop desktop(static_cast<int>(st.range(0)));
  CorrelationPickerDialog picker(desktop.frame.get());
  QTimer::singleShot(0, [&] {
    QWidget* view = QApplication::activeModalWidget();
    QListWidget* list = ListOf(view);
    QPushButton* use = nullptr;
    for (auto* button : view->findChildren<QPushButton*>())
      if (button->text() == "Use") use = button;
    // The refusal of a pair without a correlation is answered at once.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    answer.start(0);
    for (auto _ : st) {
      list->setCurrentRow(1);
      use->click();
      list->setCurrentRow(1);
      use->click();  // the refusal, then the list filled again
      if (list->count() != st.range(0)) st.SkipWithError("the list was not filled again");
    }
    answer.stop();
    qobject_cast<QDialog*>(view)->reject();
  });
  desktop.platform.ExecDialog(picker);
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

}  // namespace

BENCHMARK(BM_PickerOpens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerRefills)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

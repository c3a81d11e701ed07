/*
 * Carries out the platform's calls with Qt widgets: message boxes, modal dialogs, progress over
 * background work, choosers and the main event loop. The program's windows are turned into owner
 * widgets by WidgetOf, which searches widgets_; a WidgetBinding enters a dialog or the main window
 * there while it exists, so that windows opened from it find their parent. Long work gets a thread
 * of its own while the calling thread keeps a dialog responsive, and the two share flags, a step
 * count and a locked text.
 */
#include "platform/qt/QtPlatform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QEventLoop>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/EditWindow.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtDialogView.h"
#include "platform/qt/QtFileEditor.h"
#include "platform/qt/QtJobViews.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtUpdateView.h"

namespace {

// The program's buttons carry their text alone, as every desktop theme would show them.
class ProgramStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == QStyle::SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
  // A list that has the keyboard focus says so by its frame, whether or not it has a current entry.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // The base style paints first, so that the highlight lies on top of its frame.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_ShapedFrame || (option->state & State_HasFocus) == 0 ||
        qobject_cast<const QAbstractItemView*>(widget) == nullptr)
      return;
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // A pen 2 wide is centred on its path, hence the inset of 1: in a rectangle 100 wide the side
    // strokes cover 0 to 2 and 98 to 100, and nothing falls outside.
    painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
    painter->restore();
  }
};

// The focus returns to the control that opened a window once the window has closed.
class FocusReturn {
 public:
  // The opener is noted at construction, so this object must be made before the new window takes
  // the focus.
  FocusReturn() : opener_(QApplication::focusWidget()) {}
  ~FocusReturn() {
    if (opener_ != nullptr && opener_->isEnabled() && opener_->isVisible()) opener_->setFocus(Qt::OtherFocusReason);
  }
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

 private:
  // Becomes null by itself if the opener is deleted while the window is open.
  QPointer<QWidget> opener_;
};

}  // namespace

QtPlatform::QtPlatform() {
  // One style and one font on every machine, so the templates' layouts look as designed.
  QApplication::setStyle(new ProgramStyle(QStringLiteral("Fusion")));
  QApplication::setFont(UiFont());
}

QtPlatform::~QtPlatform() = default;

// Climbs from `window` through its parents to the first one bound; null for a null window or when
// none of them is bound.
QWidget* QtPlatform::WidgetOf(const TWindow* window) const {
  // A window without a widget of its own (a dialog object not on screen) is owned by the
  // nearest window that has one.
  for (const TWindow* w = window; w != nullptr; w = w->Parent()) {
    const auto found = widgets_.find(w);
    if (found != widgets_.end()) return found->second;
  }
  return nullptr;
}

// The map owns neither window nor widget, so an entry must be removed before either of them goes.
// Binding a window again replaces its widget.
void QtPlatform::Bind(const TWindow& window, QWidget* widget) { widgets_[&window] = widget; }
void QtPlatform::Unbind(const TWindow& window) { widgets_.erase(&window); }

WidgetBinding::WidgetBinding(QtPlatform& platform, const TWindow& window, QWidget* widget)
    : platform_(platform), window_(window) {
  platform_.Bind(window_, widget);
}
// Erases the entry without restoring an earlier one, so two bindings of the same window must not
// overlap.
WidgetBinding::~WidgetBinding() { platform_.Unbind(window_); }

int QtPlatform::MessageBox(TWindow* owner, std::string_view text, std::string_view caption, MessageForm form) {
  const QMessageBox::Icon icon = form == MessageForm::SystemError ? QMessageBox::Critical : QMessageBox::NoIcon;
  // A string_view need not end in a zero byte, so its length is passed along.
  QMessageBox box(icon, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                  WidgetOf(owner));
  const FocusReturn focus;
  // Messages quote file names and paths: never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
  return 1;
}

int QtPlatform::ExecDialog(TDialog& dialog) {
  const FocusReturn focus;
  QtDialogView view(dialog, WidgetOf(dialog.Parent()));
  // Bound before SetupWindow, so that a message opened during set-up already has this view as its
  // owner. Being declared last, the binding goes before the view does.
  const WidgetBinding binding(*this, dialog, &view);
  dialog.SetupWindow();
  // Set-up may itself close the dialog; its result is then returned without running the view.
  if (dialog.IsClosed()) return dialog.Result();
  return view.Run();
}

// Qt keeps override cursors on a stack, so each call needs its own EndWaitCursor.
void QtPlatform::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void QtPlatform::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

void QtPlatform::RunWithProgress(TWindow* owner, std::string_view caption, const ProgressWork& work) {
  // Passes an empty text with every step, which leaves the label at the caption alone, and hands
  // the answer to go on or stop back to the work.
  RunWithProgressText(owner, caption, [&](const TextProgress& progress) {
    work([&](double done) { return progress(done, std::string()); });
  });
}

// Returns only after the work has ended, cancelled or not. The worker touches no widget, as Qt
// allows these only on the window's thread; it leaves its state in the shared variables and the
// timer brings it to the dialog.
void QtPlatform::RunWithProgressText(TWindow* owner, std::string_view caption, const TextProgressWork& work) {
  constexpr int kSteps = 1000;
  const QString heading = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
  QProgressDialog dialog(heading, QStringLiteral("Cancel"), 0, kSteps, WidgetOf(owner));
  dialog.setWindowTitle(QStringLiteral("ORVANT"));
  dialog.setMinimumDuration(0);
  // Without these two settings the dialog would reset and hide on reaching its maximum, though the
  // work may still be running.
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  std::atomic<int> step = 0;
  std::atomic<bool> cancelled = false, finished = false;
  std::mutex textLock;
  std::string text;  // the work's latest text, under textLock
  std::thread worker([&] {
    work([&](double done, const std::string& told) {
      // Clamped before scaling: 0.25 gives step 250, and 1.2 gives 1000.
      step = static_cast<int>(std::clamp(done, 0.0, 1.0) * kSteps);
      {
        const std::lock_guard<std::mutex> lock(textLock);
        text = told;
      }
      // False asks the work to stop, so a cancel takes effect when the work next reports progress.
      return !cancelled.load();
    });
    finished = true;
  });
  QObject::connect(&dialog, &QProgressDialog::canceled, [&] {
    cancelled = true;
    dialog.setLabelText(QStringLiteral("Stopping..."));
  });
  // The dialog follows the work from the window's thread; it ends only when the work has.
  QTimer timer;
  timer.setInterval(50);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (finished) {
      dialog.done(0);
      return;
    }
    dialog.setValue(step.load());
    // Once cancelled, the label keeps saying that the work is stopping.
    if (cancelled) return;
    std::string told;
    {
      const std::lock_guard<std::mutex> lock(textLock);
      told = text;
    }
    const QString label = told.empty() ? heading : heading + QStringLiteral("\n\n") + QString::fromStdString(told);
    if (dialog.labelText() != label) dialog.setLabelText(label);
  });
  timer.start();
  if (!finished) dialog.exec();
  if (!finished) {
    // However the dialog was closed (Cancel, Escape), the work is asked to stop. Until it has, the
    // windows go on repainting and take no input.
    cancelled = true;
    QEventLoop waiting;
    // The timer repeats, so work that finishes between the test below and exec is noticed at the
    // next tick.
    QObject::connect(&timer, &QTimer::timeout, &waiting, [&] {
      if (finished) waiting.quit();
    });
    if (!finished) waiting.exec(QEventLoop::ExcludeUserInputEvents);
  }
  timer.stop();
  // The worker uses this function's local variables by reference, and destroying an unjoined
  // std::thread ends the program, so it is joined before they go.
  worker.join();
}

std::vector<std::string> QtPlatform::ChooseFilesToOpen(TWindow* owner, std::string_view caption,
                                                       std::string_view filter) {
  return QtChooseFilesToOpen(WidgetOf(owner), std::string(caption), std::string(filter));
}

std::string QtPlatform::ChooseFileToSave(TWindow* owner, std::string_view caption, std::string_view filter,
                                         std::string_view suggestion) {
  return QtChooseFileToSave(WidgetOf(owner), std::string(caption), std::string(filter), std::string(suggestion));
}

bool QtPlatform::AskYesNo(TWindow* owner, std::string_view text, std::string_view caption) {
  return QtAskYesNo(WidgetOf(owner), std::string(text), std::string(caption));
}

bool QtPlatform::ConfirmImport(TWindow* owner, const ImportPreview& preview, std::string& target) {
  return QtConfirmImport(WidgetOf(owner), preview, target);
}

bool QtPlatform::ChooseTraining(TWindow* owner, TrainingChoice& choice) {
  return QtChooseTraining(WidgetOf(owner), choice);
}

bool QtPlatform::ChooseUpdate(TWindow* owner, UpdateChoice& choice) { return QtChooseUpdate(WidgetOf(owner), choice); }

void QtPlatform::ShowTable(TWindow* owner, const TableView& table) { QtShowTable(WidgetOf(owner), table); }

SystemDate QtPlatform::Today() {
  const QDate today = QDate::currentDate();
  return SystemDate{today.year(), today.month(), today.day()};
}

std::unique_ptr<FileEditorView> QtPlatform::CreateFileEditor(TFileWindow& window) {
  return MakeQtFileEditor(window, WidgetOf(window.Parent()));
}

// Returns 1 without a main window, otherwise the event loop's exit code. The window is bound
// before the set-up runs, so that windows opened there have an owner.
int QtPlatform::Run(TApplication& application) {
  TFrameWindow* frame = application.MainWindow();
  if (frame == nullptr) return 1;
  QtMainWindow window(*frame);
  const WidgetBinding binding(*this, *frame, &window);
  if (mainWindowSetup_) mainWindowSetup_(window);
  window.show();
  return QApplication::exec();
}

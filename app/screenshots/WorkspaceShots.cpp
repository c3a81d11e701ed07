// The workspace on the real markets: the markets ticked and analysed with networks trained on
// them, SILVER highlighted with its report; in the desktop's light palette and in a dark one.
// Run at a scale factor of 2, the names end in "-2x".
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>

#include "analysis/NetTraining.h"
#include "app/screenshots/Shots.h"
#include "core/TMainWindow.h"
#include "desktop/MarketListView.h"
#include "desktop/ReportPanel.h"
#include "desktop/UserGuide.h"
#include "desktop/Workspace.h"
#include "platform/DirList.h"
#include "platform/qt/QtMainWindow.h"

namespace {

// Roles not set here keep the colours of a default-constructed palette.
QPalette DarkPalette() {
  QPalette dark;
  const QColor window(45, 45, 48), base(30, 30, 32), text(225, 225, 225), disabled(120, 120, 120);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::Highlight, QColor(38, 110, 190));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::ToolTipBase, base);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::PlaceholderText, disabled);
  dark.setColor(QPalette::Link, QColor(110, 170, 240));
  // setColor without a group writes the active, inactive and disabled groups alike, so the grey
  // for disabled text has to come after the calls above, or they would overwrite it.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, disabled);
  return dark;
}

// Trains one network per file in the demonstration data, from the same seed for the light and the
// dark shot. Results are ignored, so a market that fails to train doesn't stop the shot.
void TrainNetworks(const ShotContext& shot) {
  TrainingOptions options;
  options.seed = 1;
  for (const std::string& file : ListFiles(shot.demo.data)) TrainMarket(shot.demo.data, shot.demo.nets, file, options);
}

// The palette belongs to the application, which outlives the shot: it is set before the workspace
// is built and put back at the end, or later shots would come out dark.
void Workspaces(ShotContext& shot, bool dark) {
  const QPalette light = QApplication::palette();
  if (dark) QApplication::setPalette(DarkPalette());
  TrainNetworks(shot);
  shot.window.resize(1600, 900);
  auto* workspace = new Workspace(shot.window);
  Settle();
  workspace->Markets().List().TickAll();
  workspace->Markets().ChangeList([](MarketList&) {}, true);
  // The closing list of Analyze is a message box: it is closed as OK closes it.
  QTimer closer;
  // A modal box runs its own event loop, in which this timer still fires, so a box is accepted
  // while trigger() may be waiting on it. Other kinds of modal window are left alone.
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  closer.start(20);
  bool ended = false;
  // Connected before the trigger, so that an analysis ending within it is noticed too.
  QObject::connect(workspace, &Workspace::AnalyzeEnded, [&] { ended = true; });
  workspace->AnalyzeAction()->trigger();
  // Up to 3000 turns of 20 ms, a minute in all; after that the shot goes on with whatever is
  // there.
  for (int waited = 0; !ended && waited < 60000; waited += 20) Settle(20);
  Settle(200);
  closer.stop();
  workspace->Markets().SetCurrentFile(QStringLiteral("SILVER.DAT"));
  // The report counts as complete once it contains "Error of"; after 20 seconds without it the
  // picture is taken anyway.
  for (int waited = 0; waited < 20000; waited += 20) {
    if (workspace->Report().toPlainText().contains(QStringLiteral("Error of"))) break;
    Settle(20);
  }
  Settle(200);
  // A ratio of 2 gives "workspace-2x", a ratio of 1 plain "workspace".
  const QString suffix = shot.window.devicePixelRatio() > 1.5 ? QStringLiteral("-2x") : QString();
  shot.Save(shot.window, (dark ? QStringLiteral("workspace-dark") : QStringLiteral("workspace")) + suffix);
  if (dark) QApplication::setPalette(light);
}

// A registered shot takes only the context, so these two bind the palette choice.
void WorkspaceLight(ShotContext& shot) { Workspaces(shot, false); }
void WorkspaceDark(ShotContext& shot) { Workspaces(shot, true); }

// Help > User Guide on the workspace's page, a search under way.
void Guide(ShotContext& shot) {
  auto* workspace = new Workspace(shot.window);
  workspace->ShowUserGuide();
  UserGuide& guide = *workspace->Guide();
  // The resource type is given outright, so the page is read as Markdown without guessing from its
  // name.
  guide.Browser().setSource(QUrl(QStringLiteral("02-workspace.md")), QTextDocument::MarkdownResource);
  guide.SearchField().setText(QStringLiteral("Tick Shown"));
  guide.FindNext();
  Settle(200);
  shot.Save(guide, QStringLiteral("user-guide"));
}

}  // namespace

REGISTER_SHOT("user-guide", Guide);
// The command line selects by these names; "-2x" appears only in the picture's file name.
REGISTER_SHOT("workspace", WorkspaceLight);
REGISTER_SHOT("workspace-dark", WorkspaceDark);

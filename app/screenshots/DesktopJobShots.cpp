// The desktop program's longer jobs: the preview of a CSV import, the choice of markets to train,
// the training's progress and results, and the market overview.
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <sstream>

#include "analysis/TrainingJob.h"
#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "base/ProgramState.h"
#include "core/MainMenu.h"
#include "core/TMainWindow.h"
#include "marketdata/CsvImportJob.h"

namespace {

// A CSV export of a market file as a user might have it: a header, ISO dates, a bad row.
std::string CsvOf(const std::string& marketFile) {
  std::ifstream in(marketFile, std::ios::binary);
  std::string csv = "Date,Open,High,Low,Close,Volume\n", line;
  int row = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string date, open, high, low, close;
    if (!(fields >> date >> open >> high >> low >> close) || date.size() != 6) continue;
    if (++row == 3) csv += "20" + date.substr(0, 2) + "-" + date.substr(2, 2) + "-" + date.substr(4, 2) + ",,,,,\n";
    csv += "20" + date.substr(0, 2) + "-" + date.substr(2, 2) + "-" + date.substr(4, 2) + "," + open + "," + high +
           "," + low + "," + close + ",1000\n";
  }
  return csv;
}

void ImportPreviewShot(ShotContext& shot) {
  const std::string csv = shot.demo.base + "/silver-prices.csv";
  std::ofstream(csv, std::ios::binary) << CsvOf(shot.demo.data + "/SILVER.DAT");
  // Escape cancels the preview: nothing is written.
  shot.ShootModal("import-preview", [&] { ImportCsvFile(shot.frame, csv); });
  std::remove(csv.c_str());
  // Dates whose day and month are all 12 or less, with decimal commas: the preview asks the order.
  const std::string undecided = shot.demo.base + "/prices-eu.csv";
  std::ofstream(undecided, std::ios::binary) << "Date;Open;High;Low;Close\n"
                                                "02.01.2024;1.234,50;1.240,00;1.230,25;1.235,75\n"
                                                "03.01.2024;1.235,75;1.241,00;1.231,00;1.238,00\n"
                                                "04.01.2024;1.238,00;1.244,50;1.236,00;1.243,25\n";
  shot.ShootModal("import-preview-date-order", [&] { ImportCsvFile(shot.frame, undecided); });
  std::remove(undecided.c_str());
}

void TrainChoiceShot(ShotContext& shot) {
  shot.ShootModal("train-neural-nets", [&] { shot.Trigger(CM_TRAINNETS); });
}

// Saves the results table when it shows, then closes it.
void ShootResultsWhenShown(ShotContext& shot, int triesLeft = 1500) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal->isVisible() && modal->windowTitle() == "Training Results") {
    Settle();
    shot.Save(*modal, "training-results");
    modal->close();
    return;
  }
  if (triesLeft > 0) QTimer::singleShot(20, qApp, [&shot, triesLeft] { ShootResultsWhenShown(shot, triesLeft - 1); });
}

void TrainingShot(ShotContext& shot) {
  TrainingChoice choice;
  choice.chosen = {"CRUDE.DAT", "SILVER.DAT"};
  choice.seed = 1;
  // The progress once the first market is done; Escape then cancels after the second, and the
  // results follow.
  shot.ShootModal(
      "training-progress", [&] { TrainMarkets(shot.frame, choice); },
      [&](QWidget& window) {
        auto* dialog = qobject_cast<QProgressDialog*>(&window);
        for (int i = 0; dialog != nullptr && i < 1500 && !dialog->labelText().contains("Market 2 of 2"); ++i)
          Settle(20);
        Settle(300);
        ShootResultsWhenShown(shot);
      });
}

void OverviewShot(ShotContext& shot) {
  if (!AnalyseSilverAndCrude(shot)) return;
  shot.ShootModal("market-overview", [&] { shot.Trigger(CM_OVERVIEW); });
}

}  // namespace

REGISTER_SHOT("import-preview", ImportPreviewShot);
REGISTER_SHOT("train-neural-nets", TrainChoiceShot);
REGISTER_SHOT("training-progress", TrainingShot);
REGISTER_SHOT("market-overview", OverviewShot);

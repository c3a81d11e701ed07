// Data > Update Markets...: the choice of source and markets, on a folder of CSV exports.
#include <QSettings>
#include <QString>
#include <filesystem>
#include <fstream>

#include "app/screenshots/ShotActions.h"
#include "app/screenshots/Shots.h"
#include "core/MainMenu.h"

namespace {

void UpdateChoiceShot(ShotContext& shot) {
  const std::string exports = shot.demo.base + "/exports";
  std::filesystem::create_directories(exports);
  std::ofstream(exports + "/silver.csv", std::ios::binary) << "Date,Open,High,Low,Close\n"
                                                              "2023-09-12,23.1,23.3,22.9,23.2\n";
  // The folder chosen last time, as the program keeps it.
  QSettings settings(QStringLiteral("orvant"), QStringLiteral("ORVANT"));
  settings.setValue(QStringLiteral("update/fromFolder"), true);
  settings.setValue(QStringLiteral("update/folder"), QString::fromStdString(exports));
  settings.sync();
  // Escape cancels the choice: nothing is updated.
  shot.ShootModal("update-markets", [&] { shot.Trigger(CM_UPDATEMARKETS); });
  std::filesystem::remove_all(exports);
}

}  // namespace

REGISTER_SHOT("update-markets", UpdateChoiceShot);

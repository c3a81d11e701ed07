#pragma once
// The network's figures for the report panel, worked out on a thread of its own: judging a
// network reads the market's whole file, too slow for the window's thread while the user runs
// down the list with the arrow keys. Only the latest question counts; an older one still
// waiting is dropped.
#include <QObject>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "core/MarketReport.h"

class NetworkJudge : public QObject {
  Q_OBJECT
 public:
  // Dates are shown with the century of `currentYear`.
  explicit NetworkJudge(int currentYear, QObject* parent = nullptr);
  ~NetworkJudge() override;
  void Ask(NetworkQuestion question);

 signals:
  // On the window's thread: the figures for `file`.
  void Judged(const QString& file, const ReportSection& figures);

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<NetworkQuestion> pending_;
  bool stop_ = false;
  const int currentYear_;
  std::thread worker_;  // last: it starts once the rest is made
};

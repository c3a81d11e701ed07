/*
 * Passes questions to one worker thread through a single mutex-guarded slot and posts the figures
 * back as a queued signal on the thread this object lives in.
 */
#include "desktop/NetworkJudge.h"

NetworkJudge::NetworkJudge(int currentYear, QObject* parent)
    : QObject(parent), currentYear_(currentYear), worker_([this] { Work(); }) {}

NetworkJudge::~NetworkJudge() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void NetworkJudge::Ask(NetworkQuestion question) {
  {
    const std::lock_guard lock(mutex_);
    // Overwrites a question the worker has not yet taken, so at most one waits.
    pending_ = std::move(question);
  }
  wake_.notify_one();
}

void NetworkJudge::Work() {
  for (;;) {
    NetworkQuestion question;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
      if (stop_) return;
      // Taken out under the lock but judged after its release, so Ask() never waits for a
      // judgement.
      question = std::move(*pending_);
      pending_.reset();
    }
    ReportSection figures = JudgeMarketNetwork(question, currentYear_);
    const QString file = QString::fromStdString(question.file);
    QMetaObject::invokeMethod(
        this, [this, file, figures = std::move(figures)] { emit Judged(file, figures); }, Qt::QueuedConnection);
  }
}

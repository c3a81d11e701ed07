#pragma once
// The workspace's Analyze: the ticked markets as the confirmed selection, then PreProcess Data,
// Correlate (two markets or more) and Run Neural Nets, on a thread of its own with a program
// state and an analysis session of its own, so that the window stays responsive. Nothing of the
// program's state is touched while it runs; the window's session takes its results over on the
// window's thread. Cancel stops it between steps, and its results are then dropped.
#include <QObject>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Problem.h"
#include "base/ProgramState.h"
#include "core/AnalysisSession.h"

struct AnalyzeOutcome {
  bool cancelled = false;
  // Each step's problems, then its texts ("Pre-processing complete."), step after step: what
  // the menu's road would show one message at a time.
  std::vector<std::string> lines;
  bool hadProblems = false;
};

class AnalyzeJob : public QObject {
  Q_OBJECT
 public:
  // The steps, for progress.
  static constexpr int kSteps = 3;

  explicit AnalyzeJob(QObject* parent = nullptr);
  ~AnalyzeJob() override;

  // Starts on `files` of the data directory with the paths and parameters of `program`.
  void Start(const ProgramState& program, const std::vector<std::string>& files);
  void Cancel() { cancel_.store(true); }
  bool Running() const { return running_; }
  const AnalyzeOutcome& Outcome() const { return outcome_; }
  // The job's session, whose results a session of the window takes over after Finished.
  AnalysisSession& Session() { return *session_; }

 signals:
  // Step `step` (1 to kSteps) is under way.
  void Progress(int step, const QString& text);
  void Finished();

 private:
  void Work(std::vector<std::string> files);

  std::unique_ptr<ProgramState> state_;
  std::unique_ptr<AnalysisSession> session_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  AnalyzeOutcome outcome_;
};

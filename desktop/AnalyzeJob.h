#pragma once
// The workspace's Analyze: the ticked markets as the confirmed selection, then PreProcess Data,
// Correlate (two markets or more) and Run Neural Nets, on a thread of its own with a program
// state of its own, so that the window stays responsive. Nothing of the program's state is
// touched while it runs; Adopt hands its lists to the program on the window's thread. Cancel
// stops it between steps, and its lists are then dropped.
#include <QObject>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Problem.h"

struct ProgramState;

struct AnalyzeOutcome {
  bool cancelled = false;
  bool preprocessed = false;
  bool correlated = false;
  bool netsFinished = false;
  std::vector<std::string> texts;  // the steps' own texts ("Pre-processing complete."), in order
  Problems problems;               // every step's problems, in order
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
  // Moves the job's market list, analysis list and correlation list into `program` (whose own
  // are freed with the job's state); only after Finished and when not cancelled.
  void Adopt(ProgramState& program);

 signals:
  // Step `step` (1 to kSteps) is under way.
  void Progress(int step, const QString& text);
  void Finished();

 private:
  void Work(std::vector<std::string> files);

  std::unique_ptr<ProgramState> state_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  AnalyzeOutcome outcome_;
};

/*
 * Runs the analysis steps on a worker thread over a private ProgramState and session; the caller's
 * state is read in Start and not kept. Start builds both and launches Work, which gathers each
 * step's messages in a local outcome. A queued call then joins the thread, publishes that outcome
 * and emits Finished on the object's own thread. Cancelling is checked between steps, not inside
 * one.
 */
#include "desktop/AnalyzeJob.h"

#include <filesystem>
#include <utility>

namespace {

void Note(const StepOutcome& step, AnalyzeOutcome& outcome) {
  for (const Problem& problem : step.problems) outcome.lines.push_back(ProblemLine(problem));
  outcome.hadProblems = outcome.hadProblems || !step.problems.empty();
  outcome.lines.insert(outcome.lines.end(), step.texts.begin(), step.texts.end());
}

}  // namespace

AnalyzeJob::AnalyzeJob(QObject* parent) : QObject(parent) {}

AnalyzeJob::~AnalyzeJob() {
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
}

void AnalyzeJob::Start(const ProgramState& program, const std::vector<std::string>& files) {
  if (worker_.joinable()) worker_.join();
  // The session works over the old state, so it has to go before that state is replaced.
  session_.reset();
  state_ = std::make_unique<ProgramState>();
  state_->PathFile = program.PathFile;
  // The directories as paths that hold whatever the current directory is, which the window's
  // commands may change while the worker works.
  const std::filesystem::path base(program.Base_Path);
  // With base /data, "nets/../x" becomes /data/x, while an absolute directory replaces the base.
  for (auto [to, from] : {std::pair{&state_->paths.dataDir, &program.paths.dataDir},
                          std::pair{&state_->paths.outputDir, &program.paths.outputDir},
                          std::pair{&state_->paths.netsDir, &program.paths.netsDir}})
    *to = base.empty() ? *from : (base / *from).lexically_normal().string();
  state_->Base_Path = program.Base_Path;
  state_->limits = program.limits;
  session_ = std::make_unique<AnalysisSession>(*state_);
  outcome_ = {};
  cancel_.store(false);
  running_ = true;
  worker_ = std::thread([this, files] { Work(files); });
}

void AnalyzeJob::Work(std::vector<std::string> files) {
  AnalysisSession& session = *session_;
  AnalyzeOutcome outcome;
  const auto finish = [&] {
    outcome.cancelled = cancel_.load();
    QMetaObject::invokeMethod(
        this,
        [this, outcome = std::move(outcome)]() mutable {
          // Queuing this call is the worker's last act, so the join is short, and whoever handles
          // Finished can use the session without the worker still in it.
          if (worker_.joinable()) worker_.join();
          outcome_ = std::move(outcome);
          running_ = false;
          emit Finished();
        },
        Qt::QueuedConnection);
  };
  Note(session.Select(files), outcome);
  emit Progress(1, tr("PreProcess Data"));
  Note(session.Preprocess(), outcome);
  if (cancel_.load() || !session.Facts().preprocessed) return finish();

  const AnalData* head = session.State().HeadFile;
  if (head != nullptr && head->next != nullptr) {
    emit Progress(2, tr("Correlate"));
    Note(session.Correlate(), outcome);
  }
  if (cancel_.load()) return finish();

  emit Progress(3, tr("Run Neural Nets"));
  Note(session.RunNets(), outcome);
  finish();
}

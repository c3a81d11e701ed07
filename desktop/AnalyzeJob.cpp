#include "desktop/AnalyzeJob.h"

#include <utility>

#include "analysis/Correlation.h"
#include "analysis/FiniteValues.h"
#include "analysis/Indicators.h"
#include "analysis/NeuralNets.h"
#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "platform/Template.h"

namespace {

// The worker's platform: nothing on screen, no cursor; a step that would ask something is told
// no. The steps the job runs show nothing of their own: their texts and problems come back as
// values.
class QuietPlatform : public Platform {
 public:
  explicit QuietPlatform(SystemDate today) : today_(today) {}
  bool LoadCustomControls() override { return true; }
  int MessageBox(TWindow*, std::string_view, std::string_view, MessageForm) override { return IDCANCEL; }
  int ExecDialog(TDialog&) override { return IDCANCEL; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  SystemDate Today() override { return today_; }
  int Run(TApplication&) override { return 1; }

 private:
  SystemDate today_;
};

}  // namespace

AnalyzeJob::AnalyzeJob(QObject* parent) : QObject(parent) {}

AnalyzeJob::~AnalyzeJob() {
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
}

void AnalyzeJob::Start(const ProgramState& program, const std::vector<std::string>& files) {
  if (worker_.joinable()) worker_.join();
  state_ = std::make_unique<ProgramState>();
  state_->PathFile = program.PathFile;
  state_->PathBoxData = program.PathBoxData;
  state_->Base_Path = program.Base_Path;
  state_->limits = program.limits;
  outcome_ = {};
  cancel_.store(false);
  running_ = true;
  worker_ = std::thread([this, files] { Work(files); });
}

void AnalyzeJob::Work(std::vector<std::string> files) {
  ProgramState& state = *state_;
  AnalyzeOutcome outcome;
  const auto finish = [&] {
    outcome.cancelled = cancel_.load();
    QMetaObject::invokeMethod(
        this,
        [this, outcome = std::move(outcome)]() mutable {
          if (worker_.joinable()) worker_.join();
          outcome_ = std::move(outcome);
          running_ = false;
          emit Finished();
        },
        Qt::QueuedConnection);
  };
  SetMarketList(state, files);
  emit Progress(1, tr("PreProcess Data"));
  outcome.problems = LoadMarketsWithIndicators(state);
  for (const std::string& file : DropMarketsNotFinite(state))
    outcome.problems.emplace_back(ProblemKind::ValuesTooLarge, file);
  outcome.preprocessed = true;
  outcome.texts.push_back("Pre-processing complete.");
  if (cancel_.load()) return finish();

  emit Progress(2, tr("Correlate"));
  if (state.HeadFile != nullptr && state.HeadFile->next != nullptr) {
    CorrelateMarkets(state);
    outcome.correlated = true;
    outcome.texts.push_back("Correlation complete.");
  }
  if (cancel_.load()) return finish();

  emit Progress(3, tr("Run Neural Nets"));
  QuietPlatform quiet(SystemDate{});
  const NeuralNetsRun run = RunNeuralNets(state, quiet);
  outcome.problems.insert(outcome.problems.end(), run.problems.begin(), run.problems.end());
  outcome.netsFinished = run.finished;
  if (run.finished) outcome.texts.push_back("Neural Nets Finished.");
  finish();
}

void AnalyzeJob::Adopt(ProgramState& program) {
  if (running_ || state_ == nullptr) return;
  ProgramState& job = *state_;
  std::swap(program.Head, job.Head);
  std::swap(program.HeadFile, job.HeadFile);
  std::swap(program.HeadLine, job.HeadLine);
  program.FileNodes.Swap(job.FileNodes);
  program.AnalNodes.Swap(job.AnalNodes);
  program.CorelNodes.Swap(job.CorelNodes);
  program.NetMarker = job.NetMarker;
  // The cursors pointed into the lists now freed.
  program.CurrFile = nullptr;
  program.CorrLine = nullptr;
  state_.reset();
}

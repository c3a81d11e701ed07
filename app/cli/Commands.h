#pragma once
// The subcommands of orvant-cli. Each takes its arguments (after the subcommand's name) and
// returns the exit status: 0 on success, 1 when work was refused or partly failed, 2 on a
// usage error. Results go to standard output, messages to standard error.
#include <string>
#include <vector>

using Args = std::vector<std::string>;

int AnalyzeCommand(const Args& args);
int GraphCommand(const Args& args);
int AddBarCommand(const Args& args);
int TrainCommand(const Args& args);
int ImportCsvCommand(const Args& args);
int SampleCommand(const Args& args);
int BacktestCommand(const Args& args);
int ChartCommand(const Args& args);
int UpdateCommand(const Args& args);

// The exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// Dispatches argv (without the program name) to a subcommand.
int CliMain(const Args& args);
// CliMain as the process runs it: an allocation failure or a file system error stops the
// command with a message, and the exit status is 1 when standard output did not take every
// byte of the results.
int CliProcessMain(const Args& args);

#pragma once
// The runnable examples of the documentation: fenced blocks whose first line is `# example`.
// In such a block a line `$ COMMAND` is a command (a line ending in `\` continues it on the
// next line) and the lines after it, up to the next command, are what it prints.
#include <string>
#include <vector>

namespace docs {

struct ExampleCommand {
  int line = 0;                     // where the command starts in its file
  std::string text;                 // continuation lines joined by line feeds, as the shell reads them
  std::vector<std::string> output;  // the lines shown after it; none shown: not compared
};

struct Example {
  std::string file;
  int line = 0;  // the line of the opening fence
  std::vector<ExampleCommand> commands;
  std::vector<std::string> problems;  // what makes the block unrunnable as written
};

// Every marked block of a Markdown text, in order.
std::vector<Example> MarkedExamples(const std::string& markdown, const std::string& file);

// Runs the commands of `example` one after the other in one shell, in `dir`, with `binDir` first
// on the PATH; the output of a command is what it writes to standard output and standard error.
// Returns what went wrong, each naming the file and line: a command whose output differs from
// the lines shown, a command that fails (unless the next one is `echo $?`, which shows the
// status), a block that stops early. Empty when the example runs as shown.
std::vector<std::string> RunExample(const Example& example, const std::string& dir, const std::string& binDir);

}  // namespace docs

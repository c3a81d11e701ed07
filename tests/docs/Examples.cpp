/*
 * Finds the marked shell blocks in Markdown text and checks that running them prints what the text
 * shows. MarkedExamples scans the fences and has ReadCommands split each block into commands with
 * their expected lines; faults met on the way are kept in the example. RunExample hands those
 * faults back at once, without running anything; otherwise it turns the block into one bash
 * script, runs it and cuts the combined output at the end marks, in command order.
 */
#include "tests/docs/Examples.h"

#include <sstream>

#include "tests/support/TestSupport.h"

namespace docs {

namespace {

const char* const kMarker = "# example";
// Printed after each command with its exit status; no example prints it.
const char* const kEnd = "@@orvant-example-end@@";

// A final line feed adds no empty line: "a" and "a\n" both give one line, and empty text gives
// none. So a command that ends its output without a line feed still matches.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines as a terminal shows them: a carriage return before the line feed shows nothing.
std::vector<std::string> ShownLines(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text);
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return lines;
}

bool IsFence(const std::string& line) { return line.rfind("```", 0) == 0; }

// Quotes text as one shell word. A single quote inside closes the word, is escaped and opens it
// again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Where(const Example& example, int line) { return example.file + ":" + std::to_string(line) + ": "; }

// The body of a marked block (the lines after the marker) as commands and their output.
void ReadCommands(Example& example, const std::vector<std::string>& lines, std::size_t first, std::size_t end) {
  for (std::size_t i = first; i < end; ++i) {
    const int number = static_cast<int>(i) + 1;
    if (lines[i].rfind("$ ", 0) != 0) {
      if (example.commands.empty())
        example.problems.push_back(Where(example, number) + "a line before the first command");
      else
        example.commands.back().output.push_back(lines[i]);
      continue;
    }
    // Continuation lines advance i, so they are not read again as output; number still holds the
    // command's first line.
    ExampleCommand command{number, lines[i].substr(2), {}};
    while (!command.text.empty() && command.text.back() == '\\' && i + 1 < end) command.text += "\n" + lines[++i];
    example.commands.push_back(command);
  }
  if (example.commands.empty()) example.problems.push_back(Where(example, example.line) + "a block without a command");
}

// The shell script of an example: each command, then the end mark with its status, which is
// given back to the next command as $?.
std::string Script(const Example& example, const std::string& dir, const std::string& binDir) {
  // Standard error joins standard output before the first command, so both arrive in one stream.
  // If cd fails, no end mark is printed and the first command is reported as stopped early.
  std::string script = "exec 2>&1\ncd " + Quoted(dir) + " || exit 1\nexport PATH=" + Quoted(binDir) + ":\"$PATH\"\n";
  // The line feed before the mark puts it on a line of its own even after output without one. The
  // exit runs in a subshell, so it sets $? without ending the script.
  for (const ExampleCommand& command : example.commands)
    script += command.text + "\norvant_status=$?; printf '\\n%s %d\\n' '" + kEnd +
              "' \"$orvant_status\"; (exit \"$orvant_status\")\n";
  return script;
}

}  // namespace

std::vector<Example> MarkedExamples(const std::string& markdown, const std::string& file) {
  const std::vector<std::string> lines = SplitLines(markdown);
  std::vector<Example> examples;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsFence(lines[i])) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !IsFence(lines[end])) ++end;
    if (i + 1 < end && lines[i + 1] == kMarker) {
      Example example{file, static_cast<int>(i) + 1, {}, {}};
      if (end == lines.size()) example.problems.push_back(Where(example, example.line) + "a block never closed");
      ReadCommands(example, lines, i + 2, end);
      examples.push_back(example);
    }
    // end is the closing fence; stepping past it keeps it from being taken for the next opening
    // one.
    i = end;
  }
  return examples;
}

std::vector<std::string> RunExample(const Example& example, const std::string& dir, const std::string& binDir) {
  std::vector<std::string> problems = example.problems;
  if (!problems.empty()) return problems;
  test::TempDir scratch;
  test::WriteFile(scratch / "example.sh", Script(example, dir, binDir));
  std::string output;
  test::RunCommand("bash " + Quoted(scratch / "example.sh"), &output);

  std::size_t at = 0;
  for (std::size_t n = 0; n < example.commands.size(); ++n) {
    const ExampleCommand& command = example.commands[n];
    // The leading line feed comes from the script's printf, so it is cut off with the mark and is
    // not part of the command's output.
    const std::string end = std::string("\n") + kEnd + " ";
    const std::size_t mark = output.find(end, at);
    if (mark == std::string::npos) {
      problems.push_back(Where(example, command.line) +
                         "the block stopped before this command ended: " + output.substr(at));
      break;
    }
    const std::string printed = output.substr(at, mark - at);
    const std::size_t statusAt = mark + end.size();
    const std::size_t lineEnd = output.find('\n', statusAt);
    const std::string status = output.substr(statusAt, lineEnd - statusAt);
    at = lineEnd + 1;

    if (!command.output.empty() && ShownLines(printed) != command.output)
      problems.push_back(Where(example, command.line) + "printed\n" + printed + "\ninstead of the lines shown");
    const bool statusShown = n + 1 < example.commands.size() && example.commands[n + 1].text == "echo $?";
    if (status != "0" && !statusShown)
      problems.push_back(Where(example, command.line) + "exit status " + status + ": " + printed);
  }
  return problems;
}

}  // namespace docs

// A problem's text and its line: the words of each kind, and the file named once.
#include <gtest/gtest.h>

#include "base/Problem.h"

namespace {

TEST(Problem, ALineNamesTheFileOnceAndOnlyWhereThereIsOne) {
  struct Case {
    Problem problem;
    std::string text, line;
  };
  const Case cases[] = {
      {Refusal("No markets selected."), "No markets selected.", "No markets selected."},
      {Problem(ProblemKind::FileNotFound, "GOLD.DAT"), "File name not found.", "GOLD.DAT: File name not found."},
      {Problem(ProblemKind::ReportNotWritten, "GOLD.OUT"), "Could not write report file GOLD.OUT.",
       "Could not write report file GOLD.OUT."},
      {Problem(ProblemKind::FileNotWritten, "/x/o.csv", "No such file or directory"),
       "Could not write /x/o.csv: No such file or directory.", "Could not write /x/o.csv: No such file or directory."},
      {Problem(ProblemKind::FileNotRead, "d/X.DAT", "it is a directory"), "Could not read d/X.DAT: it is a directory.",
       "Could not read d/X.DAT: it is a directory."},
      {Problem(ProblemKind::FileTooLarge, "the pipe", "it is larger than 10 bytes"),
       "Could not read the pipe: it is larger than 10 bytes.", "Could not read the pipe: it is larger than 10 bytes."},
      {Problem(ProblemKind::NetFileUnreadable, "GOLD.NET", "", 7), "Could not find neural net files.",
       "GOLD.NET: Could not find neural net files."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProblemText(c.problem), c.text);
    EXPECT_EQ(ProblemLine(c.problem), c.line);
  }
}

}  // namespace

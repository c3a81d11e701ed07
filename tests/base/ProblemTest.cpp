// A problem's text and its line: the words of each kind, and the file named once.
#include <gtest/gtest.h>

#include <cerrno>

#include "base/Problem.h"

namespace {

// ProblemText gives the words alone; ProblemLine puts the file in front only where those words do
// not name it yet. "File name not found." therefore becomes "GOLD.DAT: File name not found.",
// while "Could not write report file GOLD.OUT." stays as it is.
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
      // A detail that goes after a blank only where there is one, a line number only where there is one.
      {Problem(ProblemKind::InsufficientData, "GOLD.DAT", "GOLD.DAT has 30 lines"),
       "Insufficient data in file. GOLD.DAT has 30 lines",
       "GOLD.DAT: Insufficient data in file. GOLD.DAT has 30 lines"},
      {Problem(ProblemKind::CsvNotImported, "in.csv", "no Date column", 3),
       "Could not import in.csv: line 3: no Date column", "Could not import in.csv: line 3: no Date column"},
      {Problem(ProblemKind::CsvRowLeftOut, "in.csv", "a high below the low"),
       "in.csv: a row left out with a high below the low", "in.csv: a row left out with a high below the low"},
      {WithSystemReason(Problem(ProblemKind::FileNotWritten, "o.csv", "cut short"), EFBIG),
       "Could not write o.csv: cut short. (File too large)", "Could not write o.csv: cut short. (File too large)"},
  };
  // Text and line are checked for the same problem, so a change to one kind's words shows in both.
  for (const Case& c : cases) {
    EXPECT_EQ(ProblemText(c.problem), c.text);
    EXPECT_EQ(ProblemLine(c.problem), c.line);
  }
}

}  // namespace

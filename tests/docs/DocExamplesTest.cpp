// The marked examples of README.md and of the guides of orvant-cli (docs/cli-*.md) run against
// the built program, each in a directory of its own that holds a copy of data/markets, and print
// what they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/docs/Examples.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs while the tests are registered, before any of them starts. With the error_code a missing
// docs directory gives an empty loop, which leaves README.md alone; it is inserted after the sort
// to stay first.
std::vector<std::string> Documents() {
  std::vector<std::string> documents;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ORVANT_SOURCE_DIR "/docs", ec)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 looks only at the start of the name, so this is a prefix test.
    if (name.rfind("cli-", 0) == 0 && entry.path().extension() == ".md") documents.push_back("docs/" + name);
  }
  std::sort(documents.begin(), documents.end());
  documents.insert(documents.begin(), "README.md");
  return documents;
}

// Test names may hold only letters, digits and underscores: "docs/cli-x.md" becomes
// "docs_cli_x_md". The cast is needed because isalnum is undefined for negative char values.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

class DocExamples : public ::testing::TestWithParam<std::string> {};

TEST_P(DocExamples, RunAsShown) {
  ASSERT_TRUE(test::RealMarketsPresent());
  const std::string file = GetParam();
  const std::vector<docs::Example> examples =
      docs::MarkedExamples(test::ReadFile(std::string(ORVANT_SOURCE_DIR "/") + file), file);
  // A document without a marked block fails, so a mistyped mark cannot pass as nothing to test.
  ASSERT_FALSE(examples.empty()) << file << " marks no example (a fenced block whose first line is `# example`)";
  const std::string binDir = fs::path(ORVANT_CLI).parent_path().string();
  for (const docs::Example& example : examples) {
    // A new directory for each block, so no example can depend on files left by another.
    test::TempDir dir;
    // Needed first: fs::copy creates `markets` itself but not the directory above it.
    fs::create_directory(dir / "data");
    fs::copy(test::MarketsDir(), dir / "data/markets", fs::copy_options::recursive);
    // ADD_FAILURE does not stop the test, so one run reports the problems of all the blocks.
    for (const std::string& problem : docs::RunExample(example, dir.path(), binDir)) ADD_FAILURE() << problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Docs, DocExamples, ::testing::ValuesIn(Documents()), TestName);

TEST(Examples, OnlyMarkedBlocksAreReadAsCommandsAndTheirOutput) {
  const std::string markdown =
      "Text\n"
      "```sh\n"
      "$ not marked\n"
      "```\n"
      "```sh\n"
      "# example\n"
      "$ printf 'a\\nb\\n' \\\n"
      "    | cat\n"
      "a\n"
      "b\n"
      "$ true\n"
      "```\n";
  const std::vector<docs::Example> examples = docs::MarkedExamples(markdown, "X.md");
  ASSERT_EQ(examples.size(), 1u);
  const docs::Example& example = examples[0];
  EXPECT_EQ(example.line, 5);
  EXPECT_TRUE(example.problems.empty());
  ASSERT_EQ(example.commands.size(), 2u);
  EXPECT_EQ(example.commands[0].line, 7);
  // The prompt is removed, while the backslash, the line break and the indent stay for the shell
  // to join. Output runs up to the next line with a prompt.
  EXPECT_EQ(example.commands[0].text, "printf 'a\\nb\\n' \\\n    | cat");
  EXPECT_EQ(example.commands[0].output, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(example.commands[1].output.empty());
  test::TempDir dir;
  EXPECT_EQ(docs::RunExample(example, dir.path(), "/nonexistent"), std::vector<std::string>{});
}

// Each block must fail the check with a problem that holds `expected`; the passing blocks must not.
TEST(Examples, AnExampleThatDoesNotRunAsShownIsReported) {
  const struct {
    const char* body;
    const char* expected;  // nullptr: it passes
  } cases[] = {
      {"$ echo one\ntwo\n", "X.md:3: printed\none\n\ninstead of the lines shown"},
      {"$ echo one\n$ false\n$ true\n", "X.md:4: exit status 1"},
      {"$ (exit 3)\n$ echo $?\n3\n", nullptr},
      {"$ (exit 3)\n$ echo $?\n0\n", "X.md:4: printed\n3"},
      {"$ echo shown\nshown\n$ exit 0\n$ true\n", "X.md:5: the block stopped before this command ended"},
      {"$ mkdir sub && cd sub && pwd | grep -c /sub$\n1\n$ ls ..\nsub\n", nullptr},
      {"stray\n$ true\n", "X.md:3: a line before the first command"},
      {"", "X.md:1: a block without a command"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const std::vector<docs::Example> examples =
        docs::MarkedExamples(std::string("```\n# example\n") + c.body + "```\n", "X.md");
    ASSERT_EQ(examples.size(), 1u);
    test::TempDir dir;
    const std::vector<std::string> problems = docs::RunExample(examples[0], dir.path(), "/nonexistent");
    if (c.expected == nullptr) {
      EXPECT_EQ(problems, std::vector<std::string>{});
      continue;
    }
    // Exactly one problem, so a single mistake must not set off further reports.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
  }
}

}  // namespace

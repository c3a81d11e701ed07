/*
 * Runs a test body in a forked child that has given up root, and brings its verdict back as text
 * through a pipe. The parent collects that text to its end, then reaps the child and turns a death
 * by signal or a silent failure into text as well. Directories must be opened to others
 * beforehand, or the child cannot reach the files.
 */
#include "tests/reliability/AsNobody.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/TestSupport.h"

namespace test {

namespace {

bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  // The user is switched last, because without root the groups could no longer be changed.
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

}  // namespace

// Only root can switch users, and the other user must be able to reach the test's files (made
// under TempRootOthersCanReach()).
bool CanRunAsNobody() { return ::geteuid() == 0 && OthersCanReach(TempRootOthersCanReach() + "/x"); }

std::string AsNobody(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  // Pending stdio output is flushed so that the child does not inherit a copy it could print
  // again.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    const std::string failure = DropPrivileges() ? body() : "could not drop privileges";
    if (!failure.empty()) (void)::write(pipeFds[1], failure.data(), failure.size());
    ::_exit(failure.empty() ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string said;
  char buffer[4096];
  // Reading to the end comes before waitpid: a child with more text than the pipe holds would
  // otherwise block forever.
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    said.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) return "the child ended by signal " + std::to_string(WTERMSIG(status)) + ": " + said;
  if (WEXITSTATUS(status) != 0 && said.empty()) return "the child failed";
  return said;
}

void OpenToOthers(const std::string& dir) {
  // Only the directory and those above it inside the temporary root: nothing else is touched.
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path root = std::filesystem::weakly_canonical(tmp != nullptr ? tmp : "/tmp");
  std::filesystem::path path = std::filesystem::weakly_canonical(dir);
  ::chmod(path.c_str(), 0755);
  // With root /tmp, /tmp/a/b opens b, then a, and stops; the added slash keeps /tmpx from
  // matching.
  for (path = path.parent_path(); path != root && path.string().rfind(root.string() + "/", 0) == 0;
       path = path.parent_path())
    ::chmod(path.c_str(), 0755);
}

}  // namespace test

#pragma once
// Runs a piece of a test in a child process without the privileges of root, so that file
// modes count as they do for a user (tests run as root, which ignores them).
#include <functional>
#include <string>

namespace test {

// Whether AsNobody runs its body as another user than the owner of the test's files (only
// root can switch users); the tests that need it are skipped otherwise.
bool CanRunAsNobody();

// Forks; the child drops to user and group 65534 with no supplementary groups (when it is
// root), runs `body` and exits with 0 when it returned an empty text, or prints the text and
// exits with 1. Returns what the child printed, "" when it passed.
std::string AsNobody(const std::function<std::string()>& body);

// Makes `dir`, and the directories above it inside $TMPDIR, usable by others.
void OpenToOthers(const std::string& dir);

}  // namespace test

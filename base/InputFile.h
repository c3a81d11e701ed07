#pragma once
// The one way the program opens a file to read: only a regular file is opened, so that a FIFO,
// a device (/dev/zero) or a directory named as input is refused at once instead of blocking or
// feeding the reader forever. The open does not wait for a FIFO's writer (O_NONBLOCK), and the
// check is made on the opened file itself (fstat), so a name swapped in between changes nothing.
#include <cstddef>
#include <optional>
#include <string>

#include "base/Problem.h"

struct InputOpening {
  int fd = -1;                     // the descriptor, or -1 when the file was not opened
  std::optional<Problem> problem;  // why not: FileNotRead of the path, with the reason
};

// A descriptor of the regular file `path`, in blocking mode, or -1 with the problem, whose
// detail is the reason ("it is a directory", "it is not a regular file", or the system's text,
// such as "No such file or directory"). errno tells the system's reason, EISDIR or EINVAL.
InputOpening OpenRegularFile(const std::string& path);

// Reads everything from `fd` (a file or a stream, `name` in a problem) into `bytes`. Refuses
// with FileTooLarge, whose detail is "it is larger than LIMIT", as soon as more than `limit`
// bytes come, holding no more than that; with FileNotRead and the system's reason when a read
// fails.
std::optional<Problem> ReadAtMost(int fd, std::size_t limit, std::string& bytes, const std::string& name = {});

// A size as people write it: "1 GiB", "32 MiB", "4096 bytes".
std::string SizeText(std::size_t bytes);

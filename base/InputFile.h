#pragma once
// The one way the program opens a file to read: only a regular file is opened, so that a FIFO,
// a device (/dev/zero) or a directory named as input is refused at once instead of blocking or
// feeding the reader forever. The open does not wait for a FIFO's writer (O_NONBLOCK), and the
// check is made on the opened file itself (fstat), so a name swapped in between changes nothing.
#include <cstddef>
#include <string>

// A descriptor of the regular file `path`, in blocking mode, or -1 with the reason in `reason`
// ("it is a directory", "it is not a regular file", or the system's text, such as "No such file
// or directory"). errno tells the system's reason, EISDIR or EINVAL.
int OpenRegularFile(const std::string& path, std::string* reason = nullptr);

// Reads everything from `fd` (a file or a stream) into `bytes`, but refuses with the reason
// "it is larger than LIMIT" (and `tooLarge` set) as soon as more than `limit` bytes come,
// holding no more than that.
bool ReadAtMost(int fd, std::size_t limit, std::string& bytes, std::string* reason = nullptr, bool* tooLarge = nullptr);

// A size as people write it: "1 GiB", "32 MiB", "4096 bytes".
std::string SizeText(std::size_t bytes);

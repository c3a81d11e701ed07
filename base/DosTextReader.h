#pragma once
// Reads a DOS text file the way the program's C runtime once did in text mode: every carriage
// return is dropped and a Ctrl-Z (26) ends the file. A read works like fgets: it takes characters
// up to and including the next line feed, but at most a given number, and the end-of-file state
// is set only by a read that runs into the end of the file. Large buffered reads underneath: the
// buffer grows to the size of the file (up to a limit), so that a market file is read by one
// system call and a seek back into it reads nothing again.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DosTextReader {
 public:
  // `maxBuffer`: the most bytes read at once (at least 64).
  explicit DosTextReader(std::size_t maxBuffer = kMaxBuffer);
  ~DosTextReader();
  static constexpr std::size_t kMaxBuffer = std::size_t{1} << 22;
  DosTextReader(const DosTextReader&) = delete;
  DosTextReader& operator=(const DosTextReader&) = delete;

  // Opens a regular file for reading; anything else (a directory, a FIFO, a device) is refused
  // at once, and OpenFailure() says why.
  bool Open(const std::string& path);
  // Reads the file open as `fd` (a regular file), which the reader then owns.
  bool Adopt(int fd);
  // Why the last Open failed: "it is a directory", "it is not a regular file", or the system's
  // text, such as "No such file or directory".
  const std::string& OpenFailure() const { return openFailure_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // One read of at most `maxChars` characters. The text returned ends at a NUL byte, as the
  // C string functions see it; it stays valid until the next call.
  std::string_view Read(std::size_t maxChars);
  // One whole line, however long, up to and including its line feed; the text ends at a NUL
  // byte as with Read.
  std::string_view ReadWholeLine();
  // Makes every remaining read of at most `maxChars` characters, up to and including the one
  // that meets the end of the file, as a loop of Read until Eof would, without keeping their
  // text: the same count at the speed of a line scan. Returns how many reads were made (0 when
  // the end was met already). When `starts` is not empty, the offset at which read k of them
  // began (k from 0) is left in starts[k % starts.size()], ready for Seek.
  std::uint64_t CountReads(std::size_t maxChars, std::span<std::uint64_t> starts = {});
  // Whether the last read ran into the end of the file (feof).
  bool Eof() const { return eof_; }
  // Whether the last read held a NUL byte (its text was cut there).
  bool LastReadHadNul() const { return lastHadNul_; }
  // The last read's characters in full, NUL bytes included.
  std::string_view LastReadRaw() const { return line_; }

  void Rewind() { Seek(0); }
  // The file offset of the next character to be read; Seek returns there (clearing the
  // end-of-file state).
  std::uint64_t Tell() const;
  void Seek(std::uint64_t offset);

  // Whether a Ctrl-Z ended the text before the physical end of the file.
  bool EndedAtCtrlZ() const { return ctrlZ_; }

 private:
  bool Start(int fd);
  bool Refill();

  std::size_t maxBuffer_;
  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::uint64_t bufferStart_ = 0;  // file offset of buffer_[0]
  bool ended_ = false;             // no more characters will come
  bool eof_ = false;
  bool ctrlZ_ = false;
  bool lastHadNul_ = false;
  std::string line_;
  std::string whole_;
  std::string openFailure_;
};

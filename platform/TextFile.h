#pragma once
// Text files as the editor holds them. The editor edits UTF-8 text whose lines end in "\n"; a
// file keeps its own form on disk: its encoding (UTF-8, or Latin-1 for any file that is not
// valid UTF-8) and its line ends (those of its first line). A text saved unchanged is written
// back as the very bytes that were read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Problem.h"

enum class TextEncoding { Utf8, Latin1 };
enum class LineEnd { CrLf, Lf };

// The largest file the editor takes; far above any market file, low enough to stay responsive.
constexpr std::uintmax_t kMaxEditBytes = 32u * 1024u * 1024u;

struct TextFileFormat {
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnd lineEnd = LineEnd::CrLf;  // a new file is a DOS text file, like the program's own
  std::string savedText;            // the text as last read or written
  std::string savedBytes;           // the bytes of that text on disk
};

// Turns a file's bytes into editor text and its format. Refuses bytes too many to edit
// (FileTooLarge) and bytes that are not text, a NUL byte among them (FileNotRead); the problem
// names no file, and its detail is the reason.
std::optional<Problem> DecodeText(std::string_view bytes, std::string& text, TextFileFormat& format);

// Reads `path` and decodes it; the problem of `path` when it cannot be read or is not text.
std::optional<Problem> LoadTextFile(const std::string& path, std::string& text, TextFileFormat& format);

// The bytes that store `text` in `format`. Refuses a text whose encoding cannot hold one of its
// characters (FileNotWritten, naming no file; the detail is the reason).
std::optional<Problem> EncodeText(const std::string& text, const TextFileFormat& format, std::string& bytes);

// Whether `bytes` are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

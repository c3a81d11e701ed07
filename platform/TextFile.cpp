/*
 * Turns a file's bytes into UTF-8 text with "\n" line ends, and edited text back into bytes.
 * Loading reads the file up to a size limit; decoding then refuses NUL bytes, picks the encoding
 * and line end, and keeps both the text and its bytes in the format. Encoding needs that same
 * format: unchanged text yields the kept bytes, while changed text is rebuilt with the recorded
 * line end and encoding.
 */
#include "platform/TextFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/InputFile.h"

namespace {

// The length of the UTF-8 sequence that starts at `i`, or 0 when none valid starts there.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // This test must come before the reads below: a sequence cut short by the end of the view would
  // otherwise be read past it.
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return length;
}

// A Latin-1 byte is its own code point, so a byte from 0x80 up becomes two: 0xE9 gives 0xC3 0xA9.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

// Latin-1 holds U+0000 to U+00FF; false when the text has a character beyond.
bool Utf8ToLatin1(std::string_view text, std::string& bytes) {
  bytes.clear();
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      bytes += text[i];
    } else if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size()) {
      // The reverse of Latin1ToUtf8: 0xC3 0xA9 gives 0xC0 | 0x29, which is 0xE9.
      bytes += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// Every line end of the file ("\r\n", "\n" or a lone "\r") becomes "\n".
std::string JoinLines(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      text += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      text += bytes[i];
    }
  }
  return text;
}

// Only the first line end counts, and a lone "\r" there counts as CrLf; `otherwise` is the answer
// for bytes without a line end.
LineEnd FirstLineEnd(std::string_view bytes, LineEnd otherwise) {
  const std::size_t at = bytes.find_first_of("\r\n");
  if (at == std::string_view::npos) return otherwise;
  return (bytes[at] == '\r') ? LineEnd::CrLf : LineEnd::Lf;
}

std::string SplitLines(std::string_view text, LineEnd lineEnd) {
  if (lineEnd == LineEnd::Lf) return std::string(text);
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

namespace {
constexpr char kTooLargeToEdit[] = "it is too large to edit (more than 32 MB)";
}  // namespace

std::optional<Problem> DecodeText(std::string_view bytes, std::string& text, TextFileFormat& format) {
  if (bytes.size() > kMaxEditBytes) return Problem(ProblemKind::FileTooLarge, "", kTooLargeToEdit);
  if (bytes.find('\0') != std::string_view::npos)
    return Problem(ProblemKind::FileNotRead, "", "it is not a text file (it holds a NUL byte)");
  TextFileFormat decoded;
  // Plain ASCII and an empty file pass as UTF-8, so Latin-1 is left for bytes that break the UTF-8
  // rules.
  decoded.encoding = IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
  decoded.lineEnd = FirstLineEnd(bytes, LineEnd::CrLf);
  // Joining before the conversion suits both encodings, as CR and LF are the same single bytes in
  // each.
  const std::string lines = JoinLines(bytes);
  text = decoded.encoding == TextEncoding::Utf8 ? lines : Latin1ToUtf8(lines);
  decoded.savedText = text;
  decoded.savedBytes = std::string(bytes);
  // Assigned last, so that a refusal above leaves the caller's format as it was.
  format = std::move(decoded);
  return std::nullopt;
}

std::optional<Problem> LoadTextFile(const std::string& path, std::string& text, TextFileFormat& format) {
  InputOpening opened = OpenRegularFile(path);
  if (opened.fd < 0) return std::move(opened.problem);
  std::string bytes;
  std::optional<Problem> problem = ReadAtMost(opened.fd, kMaxEditBytes, bytes, path);
  ::close(opened.fd);
  // Replaces the reader's detail so that an oversized file gives the same reason here as in
  // DecodeText.
  if (problem && problem->kind == ProblemKind::FileTooLarge) problem->detail = kTooLargeToEdit;
  if (!problem) problem = DecodeText(bytes, text, format);
  if (problem) problem->file = path;
  return problem;
}

std::optional<Problem> EncodeText(const std::string& text, const TextFileFormat& format, std::string& bytes) {
  // This also keeps mixed line ends, which one lineEnd cannot describe: once "a\r\nb\n" is edited,
  // both of its ends are written as "\r\n".
  if (text == format.savedText) {
    bytes = format.savedBytes;
    return std::nullopt;
  }
  const std::string lines = SplitLines(text, format.lineEnd);
  if (format.encoding == TextEncoding::Utf8) {
    bytes = lines;
    return std::nullopt;
  }
  if (!Utf8ToLatin1(lines, bytes))
    return Problem(ProblemKind::FileNotWritten, "",
                   "the text holds a character that its encoding, Latin-1, cannot store");
  return std::nullopt;
}

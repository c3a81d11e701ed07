/*
 * Turns the raw bytes of a CSV file into UTF-8 text in two independent steps: ReadCsvFile fetches
 * the bytes, and CsvTextOf converts them without touching the disk. The conversion first settles
 * the encoding, then drops a byte order mark, decodes and finally evens out the line ends; each
 * step relies on the one before. UTF-8 input is copied as it stands, so a refusal can come only
 * from the UTF-16 and UTF-32 decoding. No state is kept between calls.
 */
#include "marketdata/CsvText.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "base/InputFile.h"

namespace {

constexpr std::size_t kMaxInput = std::size_t{1} << 30;
// How many bytes tell an encoding without a byte order mark.
constexpr std::size_t kSniffBytes = 64;

// Input shorter than the prefix compares unequal, since substr cuts at the end instead of failing.
bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// Whether the whole units of the first bytes look like text in UTF-16 or UTF-32: in most of
// them (a character beyond Latin-1 may stand among them) the byte at `nonzero` is not zero and
// every other byte is, as ASCII and Latin-1 characters are written there.
bool LooksLikeUnits(std::string_view bytes, std::size_t unit, std::size_t nonzero) {
  const std::size_t units = std::min(bytes.size(), kSniffBytes) / unit;
  // One unit is too little evidence, so empty and very short input falls through to UTF-8.
  if (units < 2) return false;
  std::size_t alike = 0;
  for (std::size_t u = 0; u < units; ++u) {
    bool fits = true;
    // The two sides must differ: the byte at `nonzero` may not be zero, and the others must be.
    for (std::size_t b = 0; b < unit; ++b) fits = fits && (bytes[u * unit + b] == '\0') != (b == nonzero);
    alike += fits ? 1 : 0;
  }
  // Three quarters must fit: of the 32 UTF-16 units in 64 bytes, at least 24.
  return alike * 4 >= units * 3;
}

std::uint32_t Unit(std::string_view bytes, std::size_t at, std::size_t size, bool bigEndian) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // The cast keeps bytes from 0x80 up from being sign-extended into the higher bits.
    // Little-endian units are read from their last byte back, so 41 00 gives 0x0041.
    const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : size - 1 - i)]);
    value = value << 8 | byte;
  }
  return value;
}

// Expects a code that Decoded has already checked: no surrogate, at most 0x10FFFF. For example,
// 0x20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& text, std::uint32_t code) {
  if (code < 0x80) {
    text.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    text.push_back(static_cast<char>(0xC0 | code >> 6));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | code >> 12));
    text.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | code >> 18));
    text.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// UTF-16 or UTF-32 `bytes` after the byte order mark, as UTF-8; nothing when they do not decode.
std::optional<std::string> Decoded(std::string_view bytes, std::size_t unit, bool bigEndian) {
  // Whole units only, which also keeps Unit from reading past the end.
  if (bytes.size() % unit != 0) return std::nullopt;
  std::string text;
  text.reserve(bytes.size() / unit);
  for (std::size_t at = 0; at < bytes.size(); at += unit) {
    std::uint32_t code = Unit(bytes, at, unit, bigEndian);
    if (unit == 2 && code >= 0xD800 && code < 0xDC00) {
      if (at + 2 >= bytes.size()) return std::nullopt;
      const std::uint32_t low = Unit(bytes, at + 2, 2, bigEndian);
      if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
      // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      // Skips the low surrogate; the loop's own step skips the high one.
      at += 2;
    } else if ((code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) {
      return std::nullopt;
    }
    AppendUtf8(text, code);
  }
  return text;
}

// Gives 0 when the encoding was told from zero bytes, so no text is cut off.
std::size_t MarkSize(std::string_view bytes, CsvEncoding encoding) {
  switch (encoding) {
    case CsvEncoding::Utf8:
      return StartsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    case CsvEncoding::Utf16LE:
      return StartsWith(bytes, "\xFF\xFE") ? 2 : 0;
    case CsvEncoding::Utf16BE:
      return StartsWith(bytes, "\xFE\xFF") ? 2 : 0;
    case CsvEncoding::Utf32LE:
      return StartsWith(bytes, std::string_view("\xFF\xFE\0\0", 4)) ? 4 : 0;
    case CsvEncoding::Utf32BE:
      // The explicit length matters: a view of the bare literal would end at its first zero byte,
      // leaving an empty prefix that matches everything.
      return StartsWith(bytes, std::string_view("\0\0\xFE\xFF", 4)) ? 4 : 0;
  }
  return 0;
}

// Lines that end with a carriage return alone end with a line feed instead.
void LineFeedsForLoneReturns(std::string& text) {
  // Replacing in place keeps the length, so the search can go on: "a\rb\r\n" becomes "a\nb\r\n".
  for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
    if (at + 1 == text.size() || text[at + 1] != '\n') text[at] = '\n';
}

}  // namespace

CsvEncoding DetectCsvEncoding(std::string_view bytes) {
  // Must come before the UTF-16LE test, whose mark FF FE is the beginning of this one.
  if (StartsWith(bytes, std::string_view("\xFF\xFE\0\0", 4))) return CsvEncoding::Utf32LE;
  if (StartsWith(bytes, std::string_view("\0\0\xFE\xFF", 4))) return CsvEncoding::Utf32BE;
  if (StartsWith(bytes, "\xFF\xFE")) return CsvEncoding::Utf16LE;
  if (StartsWith(bytes, "\xFE\xFF")) return CsvEncoding::Utf16BE;
  if (LooksLikeUnits(bytes, 4, 0)) return CsvEncoding::Utf32LE;
  if (LooksLikeUnits(bytes, 4, 3)) return CsvEncoding::Utf32BE;
  if (LooksLikeUnits(bytes, 2, 0)) return CsvEncoding::Utf16LE;
  if (LooksLikeUnits(bytes, 2, 1)) return CsvEncoding::Utf16BE;
  return CsvEncoding::Utf8;
}

std::string_view CsvEncodingName(CsvEncoding encoding) {
  switch (encoding) {
    case CsvEncoding::Utf8:
      return "UTF-8";
    case CsvEncoding::Utf16LE:
    case CsvEncoding::Utf16BE:
      return "UTF-16";
    case CsvEncoding::Utf32LE:
    case CsvEncoding::Utf32BE:
      return "UTF-32";
  }
  return "UTF-8";
}

CsvText CsvTextOf(std::string_view bytes, const std::string& file) {
  const CsvEncoding encoding = DetectCsvEncoding(bytes);
  // Left in place, the mark would be decoded as a character at the start of the first field.
  bytes.remove_prefix(MarkSize(bytes, encoding));
  std::optional<std::string> text;
  switch (encoding) {
    case CsvEncoding::Utf8:
      text = std::string(bytes);
      break;
    case CsvEncoding::Utf16LE:
    case CsvEncoding::Utf16BE:
      text = Decoded(bytes, 2, encoding == CsvEncoding::Utf16BE);
      break;
    case CsvEncoding::Utf32LE:
    case CsvEncoding::Utf32BE:
      text = Decoded(bytes, 4, encoding == CsvEncoding::Utf32BE);
      break;
  }
  CsvText result;
  if (!text) {
    // `text` stays empty on this path, so callers must look at `refusal` to tell it from an empty
    // file.
    result.refusal = Problem(ProblemKind::CsvNotImported, file,
                             file + " is " + std::string(CsvEncodingName(encoding)) + " text; save it as UTF-8");
    return result;
  }
  LineFeedsForLoneReturns(*text);
  result.text = std::move(*text);
  return result;
}

std::optional<Problem> ReadCsvFile(const std::string& path, std::string& bytes) {
  InputOpening opened = OpenRegularFile(path);
  if (opened.fd < 0) return std::move(opened.problem);
  // The problem is held rather than returned at once, so that the descriptor is closed whether or
  // not the read succeeds.
  std::optional<Problem> problem = ReadAtMost(opened.fd, kMaxInput, bytes, path);
  ::close(opened.fd);
  return problem;
}

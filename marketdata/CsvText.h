#pragma once
// The text of a CSV file as the CSV reader takes it: UTF-8 without its byte order mark, lines
// ending with line feeds. Exports come in other forms too: UTF-16 and UTF-32 (with or without a
// byte order mark, as spreadsheets save "Unicode text"), and lines ending with a carriage return
// alone (old Macintosh files).
#include <optional>
#include <string>
#include <string_view>

#include "base/Problem.h"

// The encodings a CSV file comes in.
enum class CsvEncoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The encoding of `bytes`: told by a byte order mark, or else by the zero bytes that ASCII
// characters take in UTF-16 and UTF-32 among the first bytes.
CsvEncoding DetectCsvEncoding(std::string_view bytes);

// "UTF-8", "UTF-16", "UTF-32".
std::string_view CsvEncodingName(CsvEncoding encoding);

// `bytes` as UTF-8 text without a byte order mark and with every line ending in a line feed
// (CR LF stays CR LF: the reader trims the return). A UTF-16 or UTF-32 file that does not decode
// (an odd length, a lone surrogate) is refused: "FILE is UTF-16 text; save it as UTF-8".
struct CsvText {
  std::string text;
  std::optional<Problem> refusal;  // a CsvNotImported problem when the bytes do not decode
};
CsvText CsvTextOf(std::string_view bytes, const std::string& file);

// The bytes of the regular file `path`, at most 1 GiB: a FileNotRead or FileTooLarge problem when it cannot be
// read (a directory, a device, a FIFO, a larger file), none when it can.
std::optional<Problem> ReadCsvFile(const std::string& path, std::string& bytes);

/*
 * Turns text and floats into JSON tokens. JsonString goes through its input byte by byte, escapes
 * the characters JSON reserves, and asks Utf8Length whether a high byte starts a whole sequence
 * that can be copied unchanged. JsonFloat stands apart; the functions share no state.
 */
#include "app/cli/JsonText.h"

#include <cmath>

#include "base/CNumbers.h"

namespace {

// The length of the valid UTF-8 sequence at text[at], or 0.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  // The smallest code point that needs this length. It catches overlong forms: E0 80 80 has a
  // valid shape but decodes to 0, below 0x800.
  unsigned min = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, min = 0x10000;
  else
    return 0;
  if (at + length > text.size()) return 0;
  // Drops the length marker of the lead byte: for length 2 the mask is 0x7F >> 2 = 0x1F, five
  // payload bits.
  unsigned code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c == '\n') {
      json += "\\n";
    } else if (c == '\t') {
      json += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      json += FormatC("\\u%04x", c);
    } else if (c >= 0x80) {
      const std::size_t length = Utf8Length(text, at);
      if (length == 0) {
        // Only this byte is consumed, so a valid sequence right after a bad byte is still found.
        json += FormatC("\\u%04x", c);
        ++at;
      } else {
        json.append(text.substr(at, length));
        at += length;
      }
      continue;
    } else {
      json += static_cast<char>(c);
    }
    ++at;
  }
  json += '"';
  return json;
}

std::string JsonFloat(float value) {
  if (!std::isfinite(value)) return "null";
  return FormatC("%.9g", static_cast<double>(value));
}

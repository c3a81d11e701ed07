#pragma once
// JSON text of the values orvant-cli writes.
#include <string>
#include <string_view>

// A JSON string literal. Control characters are escaped; a byte that is not part of valid UTF-8
// is written as the code point of the same number (as if the text were Latin-1).
std::string JsonString(std::string_view text);

// A float with 9 significant digits ("%.9g"), which reads back as the same float; null when it
// is not finite.
std::string JsonFloat(float value);

#pragma once

#include <string>
#include <string_view>

// Words are made of Unicode characters, not bytes: "CORAZÓN" has seven letters.
std::u32string ToCodePoints(std::string_view utf8);
std::string ToUtf8(char32_t codePoint);
std::string ToUtf8(std::u32string_view codePoints);
// Upper case of the letters the game's two languages use (ASCII and Latin-1 accented letters).
char32_t ToUpper(char32_t c);

// UTF-8, the encoding of everything fylotool reads and writes outside the
// card files: characters in and out, with every malformed sequence caught.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fylo::tool {

void append_utf8(std::string& out, char32_t ch);

// Decodes the character at text[at], moving at past it. Returns false for a
// malformed sequence (a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate or a value past U+10FFFF).
bool next_utf8(std::string_view text, std::size_t& at, char32_t& ch);

}  // namespace fylo::tool

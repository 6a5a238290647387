// UTF-8 encoding and strict decoding.
#include "fylotool/utf8.h"

namespace fylo::tool {

// Turns characters into one to four UTF-8 bytes and back, keeping no state between calls. Encoding
// picks the length from the value, so U+00E9 becomes C3 A9; decoding takes it from the lead byte.
void append_utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// at must lie inside the text. On false it has not moved, but ch may already be overwritten.
bool next_utf8(std::string_view text, std::size_t& at, char32_t& ch) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ch = lead;
    ++at;
    return true;
  }
  std::size_t extra = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, ch = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, ch = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, ch = lead & 0x07, least = 0x10000;
  } else {
    return false;
  }
  if (at + extra >= text.size()) return false;  // cut short
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[at + k]);
    if ((b & 0xC0) != 0x80) return false;
    ch = (ch << 6) | (b & 0x3F);
  }
  // least is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
  // refused as overlong.
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
  at += extra + 1;
  return true;
}

}  // namespace fylo::tool

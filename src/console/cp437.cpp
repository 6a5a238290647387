// The code page 437 glyph table and its reverse look-up.
#include "console/cp437.h"

#include <array>

namespace fylo::console {

namespace {

// Index: the byte. 0x00 is a blank on screen; 0x20-0x7E are ASCII.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    // 0x30
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    // 0x50
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    // 0x60
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    // 0x70
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    // 0x90
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    // 0xA0
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    // 0xC0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    // 0xD0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    // 0xF0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

}  // namespace

// The parameter's type keeps the index within the table's 256 entries, so no range check is
// needed.
char32_t cp437_to_unicode(std::uint8_t byte) { return kGlyphs[byte]; }

// ASCII is answered at once and everything else by a scan of the glyph table, whose index is the
// answer: U+00E9 is found at 0x82, U+263A at 0x01.
int unicode_to_cp437(char32_t ch) {
  // This must precede the scan: it returns codes 0-31 and 127 as themselves, while the table holds
  // pictures at those places.
  if (ch < 0x80) return static_cast<int>(ch);
  // Only typed characters come this way, one per key, so a scan is quick enough.
  for (int b = 1; b < 256; ++b) {
    // These entries hold ASCII, which cannot match any more. 0x7F stays in the scan because its
    // glyph, U+2302, lies beyond ASCII.
    if (b >= 0x20 && b < 0x7F) continue;
    if (kGlyphs[b] == ch) return b;
  }
  return -1;
}

namespace {

// Well-formed UTF-8 with at least one character beyond ASCII.
bool utf8_beyond_ascii(std::string_view text) {
  bool beyond = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Zero marks a byte that cannot begin a character: 0x80-0xBF only continue one, 0xC0 and 0xC1
    // would spell ASCII in two bytes, and 0xF5 upwards lies beyond U+10FFFF.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // The length test comes before the loop below, which would otherwise read past the end of a
    // cut-off character.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    beyond |= length > 1;
    i += length;
  }
  // Plain ASCII and the empty text give false; the caller's conversion then copies them unchanged.
  return beyond;
}

}  // namespace

std::string cp437_name_to_utf8(std::string_view name) {
  // The bytes C3 A9 pass as UTF-8 and are kept; a lone 82 cannot begin a character, so it is
  // converted.
  if (utf8_beyond_ascii(name)) return std::string(name);
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      out += c;
      continue;
    }
    const char32_t ch = cp437_to_unicode(byte);  // all of them below U+10000
    // Two bytes hold 11 bits and three hold 16. U+00E9 becomes C3 A9, and U+2591 (byte 0xB0)
    // becomes E2 96 91.
    if (ch < 0x800) {
      out += static_cast<char>(0xC0 | (ch >> 6));
    } else {
      out += static_cast<char>(0xE0 | (ch >> 12));
      out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::string utf8_to_cp437(std::string_view text) {
  std::string shown;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    char32_t ch = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // Leads 0xF5 and above were given length 4 and are turned away here, as is a character cut off
    // by the end of the text.
    bool whole = length > 0 && lead <= 0xF4 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      ch = (ch << 6) | (next & 0x3F);
    }
    const int byte = whole ? unicode_to_cp437(ch) : -1;
    shown += byte < 0 ? '?' : static_cast<char>(byte);
    // After a malformed byte only that byte is skipped, so the next one gets its own try: 82 41
    // shows as "?A". A whole character without a code page 437 byte is skipped entirely and leaves
    // one "?".
    i += whole ? length : 1;
  }
  return shown;
}

}  // namespace fylo::console

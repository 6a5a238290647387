// Code page 437, the PC's character set, against Unicode. Card files keep
// their text in code page 437; the terminal speaks UTF-8, so every character
// crosses this table on its way to the screen and from the keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fylo::console {

// The glyph the PC showed for a byte: all 256 draw something, the control
// bytes 1-31 and 127 included (0x01 ☺, 0x18 ↑, 0x7F ⌂); 0x00 shows as a blank.
char32_t cp437_to_unicode(std::uint8_t byte);

// The byte for a character, or -1 when code page 437 has no such character.
// ASCII (0-127) maps to itself; the glyphs of the control bytes map back to them.
int unicode_to_cp437(char32_t ch);

// A name typed in code page 437 as the file system spells it, in UTF-8:
// é (0x82) becomes U+00E9. ASCII, control bytes included, stays as it is,
// and so does a name that is well-formed UTF-8 with more than ASCII in it:
// it came from the disk (a directory listing, a path opened before), and
// no file name typed on the PC reads as one.
std::string cp437_name_to_utf8(std::string_view name);
// A UTF-8 text (a file name read from a directory) in code page 437 for the
// screen: each character that code page 437 lacks, and each byte that is no
// part of a well-formed character, becomes "?".
std::string utf8_to_cp437(std::string_view text);

}  // namespace fylo::console

// Decoding terminal key input into PC key codes.
//
// A key arrives as one byte (ASCII, a control character), a UTF-8 character,
// ESC and a key (how terminals send Alt), or an escape sequence: CSI
// (ESC [ parameters final) or SS3 (ESC O final). xterm adds modifiers as a
// second parameter, 1 + bits (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); rxvt marks
// them by the final byte; the Linux console has ESC [ [ A .. E for F1 to F5.
// A terminal also sends strings that are no key (reports of its title or
// colours, device-control answers): ESC ] (OSC), ESC P (DCS), ESC X, ESC ^
// and ESC _, each running to its terminator however long it is.
#include "console/key_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "console/cp437.h"
#include "console/key_codes.h"

namespace fylo::console {

namespace {

using Input = std::span<const std::uint8_t>;

using namespace input_byte;
// The introducers of control strings, after ESC: OSC, DCS, SOS, PM, APC.
constexpr std::string_view kStringIntroducers = "]PX^_";
// Ctrl-@ (and a break on the line): the PC gives it as extended code 3, so a
// bare 0 never appears without a scan code after it.
constexpr int kCtrlAtScan = 3;

// The PC has one code per key and shift key, so of several modifiers held the
// strongest decides. The order of the values is that strength.
enum Modifier { kNoModifier, kShift, kAlt, kCtrl };

Decoded complete(std::size_t consumed, std::vector<int> codes = {}) {
  return Decoded{Decoded::kComplete, consumed, std::move(codes), false};
}
Decoded bell_for(std::size_t consumed) { return Decoded{Decoded::kComplete, consumed, {}, true}; }
Decoded need_more() { return Decoded{Decoded::kNeedMore, 0, {}, false}; }
// Input ran out inside a sequence: wait for the rest, or, once nothing more is
// coming, drop what came and say that its rest may still come.
Decoded unfinished(Input in, bool no_more_coming, Decoded::Unfinished kind = Decoded::kSequence) {
  if (!no_more_coming) return need_more();
  Decoded d = complete(in.size());
  d.unfinished = kind;
  return d;
}

std::vector<int> extended(int scan) { return {0, scan}; }

Modifier modifier_from_parameter(int parameter) {
  const int bits = parameter - 1;
  if (bits <= 0) return kNoModifier;
  if (bits & 4) return kCtrl;
  if (bits & (2 | 8)) return kAlt;  // Meta is Alt on most keyboards
  if (bits & 1) return kShift;
  return kNoModifier;
}

std::vector<int> function_key(int number, Modifier modifier) {
  constexpr std::array<int, 4> kFirst = {key::kF1, key::kShiftF1, key::kAltF1, key::kCtrlF1};
  return extended(kFirst[modifier] + number - 1);
}

// The scan code the PC gives after 0 for Alt and this key, or 0 for none.
int alt_scan_code(int ch) {
  // A to Z on the PC keyboard's QWERTY rows.
  constexpr std::array<int, 26> kLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (ch >= 'a' && ch <= 'z') return kLetters[ch - 'a'];
  if (ch >= 'A' && ch <= 'Z') return kLetters[ch - 'A'];
  if (ch >= '1' && ch <= '9') return key::kAlt1 + (ch - '1');
  if (ch == '0') return key::kAlt0;
  if (ch == '-') return key::kAltMinus;
  if (ch == '=') return key::kAltEquals;
  return 0;
}

std::vector<int> plain_key(std::uint8_t byte) {
  if (byte == 0x00) return extended(kCtrlAtScan);
  if (byte == 0x7F) return {key::kBackspace};  // what terminals send for Backspace
  return {byte};
}

// Arrows, Home and End: the same final bytes in CSI and SS3 form. Modifiers
// are ignored; rxvt's lower-case finals are its Shift- and Ctrl-arrows.
std::vector<int> cursor_key(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A': case 'a': return extended(key::kUp);
    case 'B': case 'b': return extended(key::kDown);
    case 'C': case 'c': return extended(key::kRight);
    case 'D': case 'd': return extended(key::kLeft);
    case 'H': return extended(key::kHome);
    case 'F': return extended(key::kEnd);
    default: return {};
  }
}

// A key reported by its character code (CSI code;m u, or xterm's
// CSI 27;m;code ~): how terminals that can tell Ctrl-Enter from Enter send it.
std::vector<int> modified_key(int code, Modifier modifier) {
  switch (code) {
    case 13: return {modifier == kCtrl ? key::kCtrlEnter : key::kEnter};
    case 9: return modifier == kShift ? extended(key::kShiftTab) : std::vector<int>{key::kTab};
    case 8: case 127: return {key::kBackspace};
    case 27: return {key::kEsc};
    default: break;
  }
  if (code < 0x20 || code > 0x7E) return {};
  const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  if (modifier == kCtrl && letter) return {code & 0x1F};
  if (modifier == kAlt && alt_scan_code(code) != 0) return extended(alt_scan_code(code));
  return {code};
}

// CSI n ~ (and rxvt's n ^, n @, n $).
std::vector<int> numbered_key(int number, Modifier modifier) {
  switch (number) {
    case 1: case 7: return extended(key::kHome);
    case 2: return extended(key::kIns);
    case 3: return extended(key::kDel);
    case 4: case 8: return extended(key::kEnd);
    case 5: return extended(modifier == kCtrl ? key::kCtrlPgUp : key::kPgUp);
    case 6: return extended(modifier == kCtrl ? key::kCtrlPgDn : key::kPgDn);
    default: break;
  }
  if (number >= 11 && number <= 15) return function_key(number - 10, modifier);
  if (number >= 17 && number <= 21) return function_key(number - 11, modifier);
  // rxvt sends Shift-F3 to Shift-F10 as F13 to F20 (its Shift-F1 and
  // Shift-F2 are F11 and F12, which the PC lacks).
  constexpr std::array<int, 8> kShiftedF3ToF10 = {25, 26, 28, 29, 31, 32, 33, 34};
  const auto* found = std::find(kShiftedF3ToF10.begin(), kShiftedF3ToF10.end(), number);
  if (found != kShiftedF3ToF10.end())
    return function_key(3 + static_cast<int>(found - kShiftedF3ToF10.begin()),
                        std::max(modifier, kShift));
  return {};
}

// The parts of a control sequence after its introducer.
struct Sequence {
  enum Scan { kComplete, kIncomplete, kMalformed } scan = kComplete;
  std::size_t length = 0;  // bytes from the start of the input through the final byte
  std::vector<int> parameters;
  bool has_parameters = false;
  bool private_marker = false;  // < = > ? before the numbers: a report, not a key
  bool has_intermediates = false;
  std::uint8_t final_byte = 0;

  int parameter(std::size_t i) const { return i < parameters.size() ? parameters[i] : 0; }
};

Sequence scan_sequence(Input in, std::size_t start) {
  Sequence s;
  std::size_t i = start;
  while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F) ++i;
  const std::size_t parameters_end = i;
  // rxvt ends its Shift-modified keys with '$', elsewhere an intermediate byte.
  const bool rxvt_shift = i < in.size() && in[i] == '$' && i > start;
  if (!rxvt_shift)
    while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F) ++i;
  if (i == in.size()) {
    s.scan = Sequence::kIncomplete;
    return s;
  }
  if (!rxvt_shift && (in[i] < 0x40 || in[i] > 0x7E)) {
    s.scan = Sequence::kMalformed;  // the byte that broke it starts the next key
    s.length = i;
    return s;
  }
  s.final_byte = in[i];
  s.length = i + 1;
  s.has_parameters = parameters_end > start;
  s.has_intermediates = i > parameters_end;
  s.private_marker = s.has_parameters && in[start] >= '<' && in[start] <= '?';
  int value = 0;
  bool in_subparameter = false;
  for (std::size_t k = start; k < parameters_end; ++k) {
    const std::uint8_t b = in[k];
    if (b == ';') {
      s.parameters.push_back(value);
      value = 0;
      in_subparameter = false;
    } else if (b == ':') {
      in_subparameter = true;  // kitty's alternate keys and the like: not needed
    } else if (b >= '0' && b <= '9' && !in_subparameter) {
      value = std::min(value * 10 + (b - '0'), 99999);
    }
  }
  if (s.has_parameters) s.parameters.push_back(value);
  return s;
}

std::vector<int> csi_key(const Sequence& s, Modifier held) {
  const Modifier modifier = std::max(held, modifier_from_parameter(s.parameter(1)));
  const std::uint8_t f = s.final_byte;
  if (f >= 'P' && f <= 'S') return function_key(f - 'P' + 1, modifier);
  switch (f) {
    case 'Z': return extended(key::kShiftTab);
    case 'u': return modified_key(s.parameter(0), modifier);
    case '~':
      if (s.parameter(0) == 27) return modified_key(s.parameter(2), modifier);
      return numbered_key(s.parameter(0), modifier);
    case '^': case '@': return numbered_key(s.parameter(0), kCtrl);  // rxvt Ctrl, Ctrl-Shift
    case '$': return numbered_key(s.parameter(0), std::max(modifier, kShift));
    default: return cursor_key(f);
  }
}

// in[0] is ESC and in[1] '['.
Decoded decode_csi(Input in, bool no_more_coming, Modifier held) {
  if (in.size() > 2 && in[2] == '[') {  // the Linux console's F1 to F5
    if (in.size() == 3) return unfinished(in, no_more_coming);
    const std::uint8_t f = in[3];
    if (f >= 'A' && f <= 'E') return complete(4, function_key(f - 'A' + 1, held));
    return complete(f >= 0x40 && f <= 0x7E ? 4 : 3);
  }
  const Sequence s = scan_sequence(in, 2);
  if (s.scan == Sequence::kIncomplete) return unfinished(in, no_more_coming);
  if (s.scan == Sequence::kMalformed) return complete(s.length);
  if (s.final_byte == 'M' && !s.has_parameters && !s.has_intermediates) {
    // An X10 mouse report: three raw bytes follow.
    if (in.size() < s.length + 3) return unfinished(in, no_more_coming, Decoded::kNothing);
    return complete(s.length + 3);
  }
  if (s.private_marker || s.has_intermediates) return complete(s.length);
  return complete(s.length, csi_key(s, held));
}

std::vector<int> ss3_key(std::uint8_t f, Modifier modifier) {
  if (f >= 'P' && f <= 'S') return function_key(f - 'P' + 1, modifier);
  if (f == 'M') return {key::kEnter};  // keypad Enter
  // The keypad in application mode sends its keys as SS3 p .. y for 0 to 9
  // and j .. o for * + , - . /
  if (f >= 'p' && f <= 'y') return {'0' + (f - 'p')};
  constexpr std::string_view kKeypadFinals = "jklmnoX", kKeypadKeys = "*+,-./=";
  if (const auto at = kKeypadFinals.find(static_cast<char>(f)); at != std::string_view::npos)
    return {kKeypadKeys[at]};
  return cursor_key(f);
}

// in[0] is ESC and in[1] 'O'.
Decoded decode_ss3(Input in, bool no_more_coming, Modifier held) {
  // ESC O is also what Alt-O sends; it is that when nothing follows in time,
  // or when what follows cannot be part of a sequence.
  const Decoded alt_o = held == kNoModifier ? complete(2, extended(alt_scan_code('O'))) : complete(2);
  if (in.size() == 2) return no_more_coming ? alt_o : need_more();
  const Sequence s = scan_sequence(in, 2);
  if (s.scan == Sequence::kIncomplete) return unfinished(in, no_more_coming);
  if (s.scan == Sequence::kMalformed) return s.length == 2 ? alt_o : complete(s.length);
  if (s.private_marker || s.has_intermediates) return complete(s.length);
  const int last = s.parameters.empty() ? 0 : s.parameters.back();  // ESC O 2P, ESC O 1;2P
  return complete(s.length, ss3_key(s.final_byte, std::max(held, modifier_from_parameter(last))));
}

// in[0] is ESC and in[1] a string introducer. The string runs to BEL or
// ESC \; CAN or SUB cancels it, and an ESC that is no terminator starts the
// next key. Alone, the two bytes are the Alt key they also are.
Decoded decode_string(Input in, bool no_more_coming) {
  if (in.size() == 2) {
    if (!no_more_coming) return need_more();
    if (const int scan = alt_scan_code(in[1]); scan != 0) return complete(2, extended(scan));
    return complete(1, {key::kEsc});
  }
  for (std::size_t i = 2; i < in.size(); ++i) {
    const std::uint8_t b = in[i];
    if (b == kBel || b == kCancel || b == kSubstitute) return complete(i + 1);
    if (b != kEsc) continue;
    if (i + 1 == in.size()) break;
    return complete(in[i + 1] == kTerminatorFinal ? i + 2 : i);
  }
  return unfinished(in, no_more_coming, Decoded::kString);
}

// in[0] is ESC.
Decoded decode_escape(Input in, bool no_more_coming, Modifier held) {
  if (in.size() == 1) return no_more_coming ? complete(1, {key::kEsc}) : need_more();
  const std::uint8_t next = in[1];
  if (next == '[') return decode_csi(in, no_more_coming, held);
  if (next == 'O') return decode_ss3(in, no_more_coming, held);
  if (held == kNoModifier && kStringIntroducers.find(static_cast<char>(next)) != std::string_view::npos)
    return decode_string(in, no_more_coming);
  if (next == kEsc) {
    // rxvt sends Alt with a sequence key as ESC and then the sequence.
    if (in.size() == 2 && !no_more_coming) return need_more();
    if (in.size() > 2 && (in[2] == '[' || in[2] == 'O')) {
      Decoded inner = decode_escape(in.subspan(1), no_more_coming, kAlt);
      if (inner.status == Decoded::kComplete) ++inner.consumed;
      return inner;
    }
    return complete(1, {key::kEsc});
  }
  if (const int scan = alt_scan_code(next); scan != 0) return complete(2, extended(scan));
  // Esc typed just before another key.
  return complete(1, {key::kEsc});
}

Decoded decode_utf8(Input in, bool no_more_coming) {
  const std::uint8_t lead = in[0];
  std::size_t length = 0;
  char32_t ch = 0;
  // The first continuation byte's range rules out overlong forms, surrogates
  // and code points past U+10FFFF.
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return bell_for(1);
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k == in.size()) return no_more_coming ? bell_for(k) : need_more();
    const std::uint8_t b = in[k];
    if (b < low || b > high) return bell_for(k);  // b starts the next key
    low = 0x80;
    high = 0xBF;
    ch = (ch << 6) | (b & 0x3F);
  }
  // The byte as it is, even where it is a control code: typing ☺ gives 1, as
  // Alt and 1 on the keypad did on the PC.
  const int byte = unicode_to_cp437(ch);
  if (byte < 0) return bell_for(length);
  return complete(length, {byte});
}

}  // namespace

Decoded decode_key(Input pending, bool no_more_coming) {
  if (pending.empty()) return need_more();
  const std::uint8_t first = pending[0];
  if (first == kEsc) return decode_escape(pending, no_more_coming, kNoModifier);
  if (first >= 0x80) return decode_utf8(pending, no_more_coming);
  return complete(1, plain_key(first));
}

std::vector<int> with_alt(const std::vector<int>& codes) {
  if (codes.size() == 1) {
    const int scan = alt_scan_code(codes[0]);
    return scan != 0 ? extended(scan) : codes;
  }
  if (codes.size() == 2 && codes[0] == 0 && codes[1] >= key::kF1 && codes[1] <= key::kF10)
    return extended(key::kAltF1 + codes[1] - key::kF1);
  return codes;
}

}  // namespace fylo::console

// The conversion of foreign text files into records, byte by byte.
#include "storage/foreign_reader.h"

#include "storage/byte_sources.h"
#include "storage/file_types.h"
#include "storage/record_text.h"

namespace fylo::storage {
namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kFormFeed = 12;
constexpr int kWordStarBold = 2;       // ^B
constexpr int kWordStarUnderline = 19; // ^S
constexpr int kWordStarSoftReturn = 0x8D;

// The file's bytes with every bare LF read as CR LF (ASCII and WordStar).
template <class Bytes>
class LineEndBytes {
 public:
  LineEndBytes(Bytes& bytes, bool bare_line_feeds, LineFeedState& state)
      : bytes_(bytes), bare_line_feeds_(bare_line_feeds), state_(state) {}

  // Turns a bare LF into two results: the CR now, the LF on the next call. So bytes 'a', 10, 'b'
  // come out as 'a', 13, 10, 'b', and two LFs in a row as two full line ends.
  int next() {
    // WordPerfect bytes pass unchanged, since there a 13 is a soft return and a 10 a hard one.
    if (!bare_line_feeds_) return bytes_.next();
    if (state_.pending_line_feed) {
      state_.pending_line_feed = false;
      return kLineFeed;
    }
    const int c = bytes_.next();
    if (c < 0) return c;
    const bool bare = c == kLineFeed && state_.previous_byte != kCarriageReturn;
    state_.previous_byte = c;
    if (!bare) return c;
    // Kept in the caller's state, because a record can end on this CR; the next call must then
    // begin with the LF although the source is already past it.
    state_.pending_line_feed = true;
    return kCarriageReturn;
  }

 private:
  Bytes& bytes_;
  bool bare_line_feeds_;
  LineFeedState& state_;
};

// Also true when nothing was stored, so an empty record counts as blank.
bool only_line_ends(std::span<const std::uint8_t> out, std::size_t stored) {
  for (std::size_t i = 0; i < stored; ++i)
    if (out[i] != kCarriageReturn) return false;
  return true;
}

}  // namespace

template <class Bytes>
ForeignText read_foreign_text(Bytes& bytes, const ForeignFormat& format, LineFeedState& line_feed,
                              std::span<std::uint8_t> out) {
  const bool word_star = format.file_type == file_type::kWordStar;
  const bool word_perfect = format.file_type == file_type::kWordPerfect;
  const bool ascii = !word_star && !word_perfect;
  const int d1 = format.first_delimiter;
  const int d2 = format.second_delimiter;
  LineEndBytes<Bytes> in(bytes, !word_perfect, line_feed);
  bool bold = false;
  bool underline = false;

  for (;;) {
    std::size_t k = 0;        // bytes stored
    // Counts dropped bytes and both halves of a bare LF, so that a file with bare LFs reaches the
    // length limit at the same place as its CR LF twin.
    std::size_t counted = 0;  // bytes read for this record
    bool end_of_file = false;
    auto drop = [&](int n) {
      for (; n > 0; --n) {
        if (in.next() < 0) {
          end_of_file = true;
          return;
        }
        ++counted;
      }
    };
    auto toggle = [&](bool& on, std::uint8_t on_code, std::uint8_t off_code) {
      out[k++] = on ? off_code : on_code;
      on = !on;
    };

    // A record that reaches either limit ends here and its remainder is read as the next one. The
    // last turn can store two bytes (a WordPerfect soft return), which the output must have room
    // for besides the zero byte.
    while (counted < kMaxTextLength && k < kMaxTextLength) {
      const int c = in.next();
      if (c < 0) {
        end_of_file = true;
        break;
      }
      const bool read_before = counted > 0;
      ++counted;

      if (c == kCarriageReturn) {
        if (word_perfect) {  // soft return
          out[k++] = ' ';
          out[k++] = kSoftLineEnd;
          continue;
        }
        // A CR that is the first byte read is kept as text instead of ending a record. With a
        // single delimiter the LF stays unread and is skipped at the start of the next record.
        if (d1 == kCarriageReturn && read_before) {
          if (d2 == 0) break;
          if (k > 0 && out[k - 1] == kCarriageReturn) {  // two line ends in a row
            --k;
            break;
          }
        }
        out[k++] = kHardLineEnd;
        drop(1);  // the LF of CR LF
        if (end_of_file) break;
        continue;
      }
      if (c == kLineFeed) {
        if (!word_perfect) continue;
        // Stored first and taken back if it proves to be a delimiter: with two 13s as delimiter,
        // 'A', 10, 10 stores 'A', 13, 13 and then steps back over both.
        out[k++] = kHardLineEnd;  // hard return
        if (d1 == kCarriageReturn && read_before) {
          if (d2 == 0) {
            --k;
            break;
          }
          if (k >= 2 && out[k - 2] == kCarriageReturn) {
            k -= 2;
            break;
          }
        }
        continue;
      }
      if (c == kFormFeed) {
        if (ascii && d1 == kFormFeed) break;
        continue;
      }
      if (c == kFieldSeparator) {
        if (word_perfect) out[k++] = kFieldSeparator;
        continue;
      }
      if (c == kWordStarBold || c == kWordStarUnderline) {
        if (word_star) {
          if (c == kWordStarBold)
            toggle(bold, kBoldOn, kBoldOff);
          else
            toggle(underline, kUnderlineOn, kUnderlineOff);
        }
        continue;
      }
      if (c < 32) continue;
      if (c < 128) {
        if (c == d1) {  // a special-character delimiter and the line end after it
          drop(word_perfect ? 1 : 2);
          break;
        }
        out[k++] = static_cast<std::uint8_t>(c);
        continue;
      }
      if (c == kWordStarSoftReturn) {
        if (word_star) {
          out[k++] = kSoftLineEnd;
          // The LF after a soft return has no 13 before it, so it arrives as CR and LF. This takes
          // the CR, which would otherwise add a hard line end; the LF is skipped on the next turn.
          drop(1);
          if (end_of_file) break;
        }
        continue;
      }
      if (word_star) {
        // The high bit is stripped to get the character: 0xE1 gives 0x61, 'a'.
        const int low = c & 0x7F;
        if (low == kWordStarBold)
          toggle(bold, kBoldOn, kBoldOff);
        else if (low == kWordStarUnderline)
          toggle(underline, kUnderlineOn, kUnderlineOff);
        else if (low != kTextEnd)  // a zero here would cut the record short
          out[k++] = static_cast<std::uint8_t>(low);
        continue;
      }
      if (word_perfect) {
        switch (c) {
          case 0x9D: out[k++] = kBoldOn; break;
          case 0x9C: out[k++] = kBoldOff; break;
          case 0x94: out[k++] = kUnderlineOn; break;
          case 0x95: out[k++] = kUnderlineOff; break;
          case 0xC0:
          case 0xDC: drop(5); break;
          case 0xCC: drop(3); break;
          case 0xD0: drop(8); break;
          default: break;
        }
        // The breaks above leave only the switch, so a drop that met the end of the file is acted
        // on here.
        if (end_of_file) break;
      }
    }
    out[k] = kTextEnd;
    // At the end of the file even a blank record is returned, or this loop would never finish.
    if (!end_of_file && only_line_ends(out, k)) continue;  // a blank record
    return {k, end_of_file};
  }
}

// The template is defined in this source file, so another byte source needs its own instantiation
// here to link.
template ForeignText read_foreign_text<FileBytes>(FileBytes&, const ForeignFormat&, LineFeedState&,
                                                  std::span<std::uint8_t>);
template ForeignText read_foreign_text<MemoryBytes>(MemoryBytes&, const ForeignFormat&,
                                                    LineFeedState&, std::span<std::uint8_t>);

}  // namespace fylo::storage

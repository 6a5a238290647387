// Encoding records for foreign text files.
#include "storage/foreign_writer.h"

#include <algorithm>
#include <array>

#include "storage/file_types.h"
#include "storage/record_text.h"

namespace fylo::storage {
namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kWordStarBold = 2;
constexpr std::uint8_t kWordStarUnderline = 19;
constexpr std::uint8_t kWordStarSoftReturn = 0x8D;
// How far the line ends of an existing file are looked for.
constexpr std::size_t kLineEndProbeLimit = 64 * 1024;

// The line ends the bytes end with: LF (a WordPerfect hard return), or in
// other files LF or CR LF.
int trailing_line_ends(std::span<const std::uint8_t> bytes, bool word_perfect) {
  int count = 0;
  std::size_t n = bytes.size();
  while (n > 0 && bytes[n - 1] == kLf) {
    --n;
    if (!word_perfect && n > 0 && bytes[n - 1] == kCr) --n;
    ++count;
  }
  return count;
}

// The line ends a record's delimiter ends with.
int delimiter_line_ends(const ForeignFormat& format) { return format.second_delimiter == kCr ? 2 : 1; }

}  // namespace

std::size_t encode_foreign_record(std::span<const std::uint8_t> text, const ForeignFormat& format,
                                  LineEnds line_ends, std::span<std::uint8_t> out) {
  const bool word_star = format.file_type == file_type::kWordStar;
  const bool word_perfect = format.file_type == file_type::kWordPerfect;
  std::size_t n = 0;
  auto put = [&](std::uint8_t b) { out[n++] = b; };
  auto line_end = [&] {
    if (!word_perfect && line_ends == LineEnds::kCrLf) put(kCr);
    put(kLf);
  };

  const std::size_t limit = std::min(text.size(), kMaxTextLength);
  for (std::size_t i = text_start(text); i < limit && text[i] != kTextEnd; ++i) {
    const std::uint8_t b = text[i];
    if (b == kHardLineEnd) {
      line_end();
    } else if (b == kSoftLineEnd) {
      if (i + 2 < limit && text[i + 1] == kFieldSeparator && text[i + 2] == kHardLineEnd) {
        ++i;  // the 13 after the separator is written on the next turn
      } else if (word_perfect) {
        put(kCr);
      } else if (word_star) {
        put(kWordStarSoftReturn);
        put(kLf);
      } else {
        line_end();
      }
    } else if (b < 32) {
      // field separators and other control bytes have no place in a text file
    } else if (b <= 128) {
      put(b);
    } else if (b == kBoldOn || b == kBoldOff) {
      if (word_star) put(kWordStarBold);
      if (word_perfect) put(b == kBoldOn ? 0x9D : 0x9C);
    } else if (b == kUnderlineOn || b == kUnderlineOff) {
      if (word_star) put(kWordStarUnderline);
      if (word_perfect) put(b == kUnderlineOn ? 0x94 : 0x95);
    }
  }

  const int d1 = format.first_delimiter;
  if (d1 != kCr && d1 != kFormFeed && d1 != 0) put(static_cast<std::uint8_t>(d1));
  int ends = delimiter_line_ends(format);
  // A text that ends in a line end has written part of a line-end delimiter.
  if (d1 == kCr) ends -= std::min(ends, trailing_line_ends(out.first(n), word_perfect));
  for (int i = 0; i < ends; ++i) line_end();
  if (d1 == kFormFeed) put(kFormFeed);
  return n;
}

std::size_t encode_record_end(const ForeignFormat& format, LineEnds line_ends, std::span<std::uint8_t> out) {
  const std::array<std::uint8_t, 1> empty{kTextEnd};
  return encode_foreign_record(empty, format, line_ends, out);
}

std::size_t record_end_present(console::File& file, std::int64_t end, std::span<const std::uint8_t> record_end) {
  if (end <= 0) return record_end.size();
  const std::size_t size = std::min(record_end.size(), static_cast<std::size_t>(std::min<std::int64_t>(end, kRecordEndSize)));
  std::array<std::uint8_t, kRecordEndSize> tail{};
  if (file.seek(end - static_cast<std::int64_t>(size)) < 0 ||
      file.read(std::span(tail).first(size)) != static_cast<std::int64_t>(size))
    return 0;
  for (std::size_t k = size; k > 0; --k)
    if (std::equal(tail.begin() + static_cast<std::ptrdiff_t>(size - k), tail.begin() + static_cast<std::ptrdiff_t>(size),
                   record_end.begin()))
      return k;
  return 0;
}

LineEnds detect_line_ends(console::File& file) {
  if (file.seek(0) < 0) return LineEnds::kCrLf;
  std::array<std::uint8_t, 4096> chunk{};
  int previous = -1;
  for (std::size_t probed = 0; probed < kLineEndProbeLimit; probed += chunk.size()) {
    const std::int64_t got = file.read(chunk);
    if (got <= 0) break;
    for (std::int64_t i = 0; i < got; ++i) {
      // The LF of a WordStar soft return (ours included) says nothing of how
      // the file's hard line ends are written.
      if (chunk[i] == kLf && previous != kWordStarSoftReturn)
        return previous == kCr ? LineEnds::kCrLf : LineEnds::kLf;
      previous = chunk[i];
    }
  }
  return LineEnds::kCrLf;
}

}  // namespace fylo::storage

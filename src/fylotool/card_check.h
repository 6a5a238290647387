// Checking a card file for damage: its header, where each record lies, the
// DEF file and the index against the records. Each problem found is one
// line; the index problems are the ones a rebuilt index mends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fylotool/card_access.h"

namespace fylo::tool {

struct Problem {
  std::int32_t record = 0;  // 0: the file as a whole
  std::string text;
  bool in_index = false;    // mended by rebuilding the index
};

// The header as the bytes on disk say it; a file whose header is damaged is
// checked no further (opened, it could only be misread).
std::vector<Problem> check_header(const CardAccess& card);
// Everything else, of a card file opened for reading.
std::vector<Problem> check_contents(CardAccess& card);

}  // namespace fylo::tool

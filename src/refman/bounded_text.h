// Text held to the room of its buffer: what does not fit is left out, so no
// part of a reference grows past the buffer it had, whatever a record or a
// style holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fylo::refman {

class BoundedText {
 public:
  explicit BoundedText(std::size_t room) : room_(room) {}

  void put(char c) {
    if (text_.size() < room_) text_.push_back(c);
  }
  void put(std::string_view s) {
    for (char c : s) put(c);
  }
  bool full() const { return text_.size() >= room_; }
  const std::string& str() const { return text_; }

 private:
  std::size_t room_;
  std::string text_;
};

}  // namespace fylo::refman

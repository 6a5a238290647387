// A setting changed for a stretch of code: the object sets it when made and
// puts back what it was when it goes, on every way out of that stretch.
#pragma once

#include <utility>

namespace fylo::console {

template <typename T>
class [[nodiscard]] ScopedSetting {
 public:
  ScopedSetting(T& setting, T value) : setting_(setting), saved_(std::exchange(setting, value)) {}
  ~ScopedSetting() { setting_ = saved_; }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  T& setting_;
  T saved_;
};

}  // namespace fylo::console

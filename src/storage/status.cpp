// The reason text of a status.
#include "storage/status.h"

#include <cstring>

namespace fylo::storage {

std::string Status::reason() const { return error_ == 0 ? std::string{} : std::string(std::strerror(error_)); }

}  // namespace fylo::storage

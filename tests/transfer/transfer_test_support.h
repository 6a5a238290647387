// Fixtures for the transfer tests: card files made byte by byte and opened
// as Files Open fills their slots, and keys for the prompts.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/virtual_platform.h"
#include "storage/storage_test_support.h"
#include "support/recording_platform.h"

namespace fylo::transfer::testing {

using storage::testing::Bytes;
using storage::testing::bytes_of;

// A fixed-length card file with the given field names (none: a file without
// fields) and records, each cut or padded to the record size.
inline Bytes fixed_card_file(int record_size, const std::vector<std::string>& field_names,
                             const std::vector<std::string>& records) {
  storage::testing::HeaderValues values;
  const std::string size = std::to_string(record_size);
  const std::string padded = std::string(5 - size.size(), ' ') + size;
  values.record_size = padded;
  values.fields = static_cast<int>(field_names.size());
  values.field_names = field_names;
  Bytes file = storage::testing::make_header(values);
  for (const std::string& r : records) {
    Bytes record = bytes_of(r.substr(0, static_cast<std::size_t>(record_size)));
    record.resize(static_cast<std::size_t>(record_size), 0);
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

// Fields joined by the separator and the line end the editor writes.
inline std::string fields_of(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? "" : "\x12\r") + fields[i];
  return text;
}

// A storage fixture with a console whose message rows are noted at every
// key wait.
class TransferTest : public storage::testing::StorageTest {
 protected:
  fylo::testing::RecordingPlatform platform;
  console::Console con{platform};

  bool showed(std::string_view message) const { return platform.showed(message); }

  void open_fixed(int f, const std::string& name, int record_size, const std::vector<std::string>& field_names,
                  const std::vector<std::string>& records) {
    storage::testing::write_file(path(name), fixed_card_file(record_size, field_names, records));
    open_card_file(f, name);
    set_name(f, name);
  }
  // The file-name record Files Open writes: " f   NAME".
  void set_name(int f, const std::string& name) {
    const std::string record = " " + std::to_string(f) + "   " + name;
    auto& slot_name = files.slot(f).file_name;
    slot_name.fill(0);
    std::copy_n(record.begin(), std::min(record.size(), slot_name.size() - 1), slot_name.begin());
  }
  void keys(std::string_view k) { platform.add_keys(k); }
};

}  // namespace fylo::transfer::testing

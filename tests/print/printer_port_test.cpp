// The printer files: appended byte for byte, a FIFO taken without waiting,
// and every failure kept as a message.
#include "print/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace fylo::print {
namespace {

using namespace std::string_literals;

// A failure may show while bytes are put or only at the flush, so both count; the first refused
// byte ends the attempt.
bool put_all(PrinterPort& port, std::string_view bytes) {
  for (char c : bytes)
    if (!port.put(static_cast<std::uint8_t>(c))) return false;
  return port.flush();
}

TEST(PrinterPort, JobsAreAppendedToTheChosenPort) {
  testing::TempDir dir;
  PrinterPort port(dir.path());
  ASSERT_TRUE(put_all(port, "one\r\n"));
  ASSERT_TRUE(port.end_job());
  // The literal is split so that E is not read as another hex digit, and the s suffix keeps the
  // zero byte, which must reach the file like any other.
  ASSERT_TRUE(put_all(port, "\x1b" "E\0two"s));
  ASSERT_TRUE(port.end_job());
  port.printer_init(2);
  ASSERT_TRUE(put_all(port, "three"));
  ASSERT_TRUE(port.end_job());
  EXPECT_EQ(dir.read("LPT1"), "one\r\n\x1b" "E\0two"s);
  EXPECT_EQ(dir.read("LPT2"), "three");
}

TEST(PrinterPort, AFifoIsWrittenWhileItIsReadAndFailsWhenItsReaderGoes) {
  testing::TempDir dir;
  const std::string fifo = dir.path() + "/LPT1";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PrinterPort port(dir.path());
  // No reader has the FIFO open yet. The attempt has to fail at once, since a blocking open for
  // writing would hang the test here.
  EXPECT_FALSE(put_all(port, "x\r"));
  EXPECT_EQ(port.error(), "no program reads it");

  // O_NONBLOCK lets the reader open before there is a writer; without it this single thread would
  // wait forever.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // The same port object is used again, so an earlier failure must not keep it from opening the
  // FIFO now.
  ASSERT_TRUE(put_all(port, "page\r"));
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_EQ(std::string(got, 5), "page\r");
  ::close(reader);
  // The reader is gone: the write fails (no SIGPIPE ends the program).
  EXPECT_FALSE(put_all(port, "more\r"));
  EXPECT_EQ(port.error(), "Broken pipe");
}

TEST(PrinterPort, APortThatCannotBeOpenedSaysWhy) {
  testing::TempDir dir;
  // The directory itself does not exist, so the port file cannot be created in it.
  PrinterPort port(dir.path() + "/missing");
  EXPECT_FALSE(put_all(port, "x\r"));
  EXPECT_EQ(port.error(), "No such file or directory");
}

}  // namespace
}  // namespace fylo::print

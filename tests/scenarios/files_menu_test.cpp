// Files > Open, Build, Close, Index, Status and Memory driven by keys, with
// the open-file list and the bytes of the files written checked.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "console/messages.h"
#include "index/signature.h"
#include "storage/byte_coding.h"
#include "files/file_commands.h"
#include "files/file_selection.h"
#include "files/file_status.h"
#include "search_scenario.h"
#include "support/file_size_limit.h"
#include "support/scenario.h"

namespace fylo::testing {
namespace {

using namespace fylo::console::keys;

// Every scenario begins at the title, so the string passes it, takes Files in the main menu and
// Open in its sub-menu. What is added to it is typed at the "File:" question.
const std::string kOpen = kPastTitle + "FO";
// Builds a fixed-length card file with the form's defaults: Yes to building,
// (standard file when others are open), a Fylo file, fixed-length, F10.
std::string build_defaults(const std::string& name, bool others_open = false) {
  // After a build the name of the next file is asked for. Calls can therefore be joined to build
  // several files in a row, and callers add Esc to leave the question.
  return name + "\r" "\r" + (others_open ? "\r" : "") + "\r" "\r" + F10;
}

std::string header_field(const std::string& file, std::size_t offset, std::size_t width) {
  // substr throws when the offset lies beyond the end of the file, so a file that came out too
  // short ends the test with an exception rather than a wrong match.
  return file.substr(offset, width);
}

// A fixed-length record area: record n holds "rec<n> <words>".
std::string fixed_records(int count, std::size_t size) {
  std::string area;
  for (int n = 1; n <= count; ++n) {
    // The n % 7 added letters make the texts differ in length as well as in number: record 6 ends
    // with six x, record 7 with none.
    std::string r = "record " + std::to_string(n) + " alpha beta gamma" + std::string(n % 7, 'x');
    // Zero bytes fill each record to the full size, so record n begins at (n - 1) * size in the
    // area. A size smaller than the text would cut it.
    r.resize(size, '\0');
    area += r;
  }
  return area;
}

// A new card file is its 256-byte header alone, and a new index its 512-byte header alone. Numbers
// such as the record length stand in the header as text, set right in five places ("  512"), while
// the counts are single bytes.
TEST(FilesOpen, TypingANewNameBuildsAndOpensACardFileWithTheDefaults) {
  Scenario s;
  s.run(kOpen + build_defaults("cards") + Esc);
  // Row 2 is the line of slot 1, since two heading rows stand above the list. The figures at the
  // end are the record length, the number of fields and the number of records.
  EXPECT_EQ(s.text(2), " 1   CARDS.FYL          Fylo      Sig      512          0              0");
  const std::string fyl = s.dir().read("CARDS.FYL");
  ASSERT_EQ(fyl.size(), 256u);
  EXPECT_EQ(header_field(fyl, 0, 16), "Fylo Source V3.0");
  EXPECT_EQ(header_field(fyl, 20, 4), "Text");
  EXPECT_EQ(fyl[28], 1) << "one signature string per record";
  EXPECT_EQ(fyl[29], 0) << "fixed-length";
  EXPECT_EQ(header_field(fyl, 30, 5), "  512");
  EXPECT_EQ(fyl[35], 0);
  EXPECT_EQ(fyl[50], 'M');
  EXPECT_EQ(fyl[51], 0);
  EXPECT_EQ(fyl[52], 77);
  const std::string map = s.dir().read("CARDS.MAP");
  ASSERT_EQ(map.size(), 512u);
  EXPECT_EQ(header_field(map, 0, 16), "Fylo Index  V3.0");
  EXPECT_EQ(header_field(map, 30, 5), "  512");
}

TEST(FilesOpen, AnExistingFileIsFoundWithoutRegardToCase) {
  Scenario s;
  s.run(kOpen + build_defaults("CARDS") + Esc);
  // Only the names on disk become lower case. The bytes are then read back through this scenario's
  // directory and written into that of the second one.
  std::rename(s.dir().file("CARDS.FYL").c_str(), s.dir().file("cards.fyl").c_str());
  std::rename(s.dir().file("CARDS.MAP").c_str(), s.dir().file("cards.map").c_str());
  Scenario t;
  // The 256 header bytes and three records of 512 make 1792 bytes, and (1792 - 256) / 512 gives
  // the 3 records of the expected row.
  t.dir().write("cards.fyl", s.dir().read("cards.fyl") + fixed_records(3, 512));
  t.dir().write("cards.map", s.dir().read("cards.map") + std::string(512, '\0'));  // a block for the records
  t.run(kOpen + "cards\r" + Esc);
  EXPECT_EQ(t.text(2), " 1   CARDS.FYL          Fylo      Sig      512          0              3");
}

TEST(FilesOpen, ALinuxTextFileOpensAsAscii) {
  Scenario s;
  s.dir().write("notes.txt", "first line\nsecond line\n");
  // The name needs Enter, but each question about a foreign file is answered by a single key. The
  // 1 chooses ASCII from the types, the 2 answers the question after it.
  s.run(kOpen + "notes.txt\r" "1" "2");
  EXPECT_EQ(s.text(2), " 1   NOTES.TXT          ASCII     None       1          0");
  EXPECT_EQ(s.text(23), "File:") << "the next name is asked for";
}

TEST(FilesOpen, TheForeignQuestionsStepBackWithEsc) {
  Scenario s;
  s.dir().write("a.txt", "x\n");
  // Esc is pressed at the second question, so the type question has to be back on row 24 instead
  // of the file name.
  s.run(kOpen + "a.txt\r" "1" "\x1b");
  EXPECT_EQ(s.text(24), "File type:  1.ASCII    2.WordStar    3.WordPerfect");
  Scenario t;
  t.dir().write("a.txt", "x\n");
  t.run(kOpen + "a.txt\r" "3" "4" "#");
  EXPECT_EQ(t.text(2), " 1   A.TXT              WP        None       1          0");
}

// What the typed name ends with decides the source, index and definition
// files looked for.
TEST(FilesOpen, TheTypedExtensionChoosesTheFilesOpened) {
  const std::string card = card_file("CARDS", CardForm{}, {"one"});
  // Two records in the definition file give two fields. This is where the 2 in the expected rows
  // comes from, as the card file itself is built without field names.
  const std::string definitions = card_file("DEFS", CardForm{}, {"Name", "Town"});
  Scenario made;
  made.run(kOpen + build_defaults("cards") + Esc);
  const std::string map = made.dir().read("CARDS.MAP");
  // One typed name with the file that has to exist for it and the line the list should then show.
  struct Case {
    const char* typed;
    const char* source;  // the file the card file lies in
    const char* row;
  };
  // With "cards.txt" and "cards." the index and the definitions are still found under CARDS.MAP
  // and CARDS.DEF. When the definition file is itself the source it is opened without either,
  // hence None and 0 fields. A name ending in a dot means a file with no extension.
  const Case cases[] = {
      {"cards.txt", "CARDS.TXT", " 1   CARDS.TXT          Fylo      Sig      512          2              1"},
      {"cards.", "CARDS", " 1   CARDS              Fylo      Sig      512          2              1"},
      {"cards.def", "CARDS.DEF", " 1   CARDS.DEF          Fylo      None     512          0              1"},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case keeps a source file of one case from being found in the
    // next.
    Scenario s;
    s.dir().write(c.source, card);
    s.dir().write("CARDS.MAP", map + std::string(512, '\0'));  // a block for the record
    // In the last case CARDS.DEF is the card file being opened, and writing the definitions would
    // overwrite it.
    if (std::string(c.source) != "CARDS.DEF") s.dir().write("CARDS.DEF", definitions);
    s.run(kOpen + c.typed + "\r" + Esc);
    EXPECT_EQ(s.text(2), c.row) << c.typed;
  }

  // A card file is always built with FYL, whatever extension was typed.
  Scenario built;
  // No CARDS.TXT exists in this directory, so the same name that opened a file above now leads to
  // the build questions.
  built.run(kOpen + build_defaults("cards.txt") + Esc);
  EXPECT_EQ(built.text(2), " 1   CARDS.FYL          Fylo      Sig      512          0              0");
  EXPECT_EQ(built.dir().read("CARDS.FYL").size(), 256u);
  EXPECT_EQ(built.dir().read("CARDS.MAP").size(), 512u);
  EXPECT_FALSE(std::filesystem::exists(built.dir().file("CARDS.TXT")));
}

TEST(FilesBuild, AVlrFileWithFieldsStoresItsNames) {
  Scenario s;
  // The "y" answers the fixed-length question with a variable length, Enter keeps the maximum
  // length, and 3 is the number of fields. The first F10 ends the form and brings the names
  // screen, the second ends the names and builds the file.
  s.run(kOpen + "people\r" "\r" "\r" "y" "\r" "3" + F10 + "Name\r" "Street\r" "City" + F10 + Esc);
  EXPECT_EQ(s.text(2), " 1   PEOPLE.FYL         Fylo      Sig      VLR          3              0");
  const std::string fyl = s.dir().read("PEOPLE.FYL");
  EXPECT_EQ(fyl[29], 1);
  EXPECT_EQ(fyl[35], 3);
  EXPECT_EQ(fyl[51], 9) << "a file with fields starts its text after the names";
  // Each name has 12 bytes, name n starting at 60 + 12 * n: 72, 84 and 96 here. Making a string
  // from the pointer reads up to the zero byte after the name.
  EXPECT_EQ(std::string(fyl.data() + 60 + 12), "Name") << "names are kept as typed";
  EXPECT_EQ(std::string(fyl.data() + 60 + 24), "Street");
  EXPECT_EQ(std::string(fyl.data() + 60 + 36), "City");
  // A place is 6 bytes, 4 for the offset and 2 for the length. At density 1 a block covers 16
  // records, so the header block is 512 + 96 = 608 bytes long.
  EXPECT_EQ(s.dir().read("PEOPLE.MAP").size(), 512u + 6 * 16) << "VLR blocks carry places";
}

TEST(FilesBuild, EscOnTheNamesScreenReturnsToTheFormWithItsValues) {
  Scenario s;
  // The Esc comes on the names screen, before the F10 that would build the file. Both typed
  // values, 1024 and 2, must still stand in the form.
  s.run(kOpen + "p\r" "\r" "\r" "\r" "1024" + Down + "2" + F10 + "\x1b");
  EXPECT_EQ(s.text(9), "Maximum Characters Per Record: (32 - 4800)   1024");
  EXPECT_EQ(s.text(10), "Number of fields: (0 - 15)                   2");
}

// Up goes to the item before, wrapping to the density; F3 and Down to the next.
TEST(FilesBuild, TheFormsKeysMoveBetweenItsItems) {
  Scenario s;
  // Up from the first item, the maximum length, wraps to the density, which takes the 3. F3 then
  // wraps on to the maximum length again, and two Downs pass the number of fields to reach the
  // left margin for the 5.
  s.run(kOpen + "p\r" "\r" "\r" "\r" "1024" + Up + "3" + F3 + Down + Down + "5" + F10 + Esc);
  EXPECT_EQ(s.text(2), " 1   P.FYL              Fylo      Sig     1024          0              0");
  const std::string fyl = s.dir().read("P.FYL");
  EXPECT_EQ(header_field(fyl, 30, 5), " 1024");
  // Each step of density doubles the strings per record: 1, 2, 4. The header keeps the number of
  // strings, not the density typed.
  EXPECT_EQ(fyl[28], 4) << "density 3";
  // The margin is typed counting from 1 and stored counting from 0.
  EXPECT_EQ(fyl[51], 4) << "left margin 5";
  EXPECT_EQ(fyl[52], 77);
}

TEST(FilesBuild, BuildLikeAnotherFileCopiesItsForm) {
  Scenario s;
  // For the second file the 1 stands where Enter would choose the standard file. It names open
  // file 1 as the model, so the questions about type and length are not asked, and one F10 each
  // accepts the copied form and the copied names.
  s.run(kOpen + "one\r" "\r" "\r" "\r" "256" + Down + "1" + F10 + "Title" + F10 +
        "two\r" "\r" "1" + F10 + F10 + Esc);
  EXPECT_EQ(s.text(3), " 2   TWO.FYL            Fylo      Sig      256          1              0");
  EXPECT_EQ(std::string(s.dir().read("TWO.FYL").data() + 72), "Title");
}

TEST(FilesBuild, AForeignFileIsCreatedEmptyAndThenOpened) {
  Scenario s;
  // The "n" refuses a Fylo file, and the two digits are the same foreign questions as for a file
  // that exists. The name is used as typed, with no FYL added.
  s.run(kOpen + "letters\r" "\r" "n" "1" "1");
  EXPECT_TRUE(s.dir().read("LETTERS").empty());
  EXPECT_EQ(s.text(2), " 1   LETTERS            ASCII     None       1          0");
}

TEST(FilesBuild, NoAndEscLeaveWithoutAFile) {
  // Both answers are given to the question whether to build the file at all.
  for (const std::string answer : {"n", "\x1b"}) {
    Scenario s;
    s.run(kOpen + "x\r" + answer);
    EXPECT_EQ(s.text(23), "File:") << "back to the name";
    EXPECT_FALSE(std::filesystem::exists(s.dir().file("X.FYL")));
  }
  Scenario form;
  // Here building and the Fylo type are already accepted when Esc is pressed. Nothing may be on
  // disk yet, because the file is only created once F10 ends the form.
  form.run(kOpen + "x\r" "\r" "\r" "\x1b");
  EXPECT_FALSE(std::filesystem::exists(form.dir().file("X.FYL")));
}

TEST(FilesBuild, NamesThatCannotBeOpenedGiveTheirMessages) {
  Scenario dir;
  // A directory under the card file's name cannot be opened as a file, so the build questions
  // follow, and the failure shows only at F10 when the file is to be created.
  std::filesystem::create_directory(dir.dir().file("SUB.FYL"));
  dir.run(kOpen + "sub\r" "\r" "\r" "\r" + F10);
  EXPECT_EQ(dir.text(24), "ERROR has occured during creation of file !! Press <Enter> to continue");

  Scenario missing;
  missing.run(kOpen + "nodir/cards\r" "\r" "\r" "\r" + F10);
  EXPECT_EQ(missing.text(24), "ERROR has occured during creation of file !! Press <Enter> to continue");
  missing.platform().add_keys("\r" "\x1b");

  // A card file that can only be read is no name to build: it opens for
  // reading only, and its saves are refused.
  Scenario made;
  made.run(kOpen + build_defaults("ro") + Esc);
  Scenario ro;
  ro.dir().write("RO.FYL", made.dir().read("RO.FYL"));
  ::chmod(ro.dir().file("RO.FYL").c_str(), 0444);
  ro.run(kOpen + "ro\r");
  EXPECT_EQ(ro.text(23), "File can only be read: opened for reading only.  Press <Enter> to continue");
  // This run starts again from the title. Enter answers the read-only message, two Esc lead back
  // to the main menu, and text is typed into record 1 of a file that has none. The last E asks for
  // the save, which is refused.
  ro.run(kOpen + "ro\r" "\r" + Esc + Esc + "E" "1\r" "typed" + Esc + "E");
  EXPECT_EQ(ro.text(23), "File is open for reading only: record not saved!  Press <Enter> to continue");
  // A refused save must leave the bytes alone, the header with its counts included.
  EXPECT_EQ(ro.dir().read("RO.FYL"), made.dir().read("RO.FYL"));
}

TEST(FilesOpen, AFileLockedByAnotherProgramIsNotOpened) {
  Scenario first;
  first.run(kOpen + build_defaults("cards") + Esc);
  Scenario s;
  s.dir().write("CARDS.FYL", first.dir().read("CARDS.FYL"));
  // flock locks belong to the open file, not to the process. This descriptor therefore conflicts
  // with the program's own open although both run in one process, and can play the part of another
  // program.
  const int fd = ::open(s.dir().file("CARDS.FYL").c_str(), O_RDWR);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  s.run(kOpen + "cards\r");
  EXPECT_EQ(s.text(23), "File is already open in Fylo or another program!  Press <Enter> to continue");
  s.platform().add_keys("");
  ::close(fd);
  Scenario again;
  again.dir().write("CARDS.FYL", first.dir().read("CARDS.FYL"));
  // The first name opens the file in slot 1, and the second asks for it again while it is still
  // held there.
  again.run(kOpen + "cards\r" "cards\r");
  EXPECT_EQ(again.text(23), "File is already open in Fylo or another program!  Press <Enter> to continue")
      << "a second slot on the same file is refused too";
}

TEST(FilesOpen, WithFiveFilesOpenThereIsNoEmptySlot) {
  std::string keys = kOpen;
  // Only the first file is built with no other open. From the second on the form to copy is asked
  // for, which takes one more Enter; without it every later key would answer the wrong question.
  for (const char* n : {"a", "b", "c", "d", "e"}) keys += build_defaults(n, n[0] != 'a');
  Scenario s;
  // No Esc stands before the O, since no further name is asked for once the fifth slot is filled.
  s.run(keys + "O");
  EXPECT_EQ(s.text(23), "There are no empty file slots.  First close a file.");
  EXPECT_EQ(s.text(6).substr(0, 10), " 5   E.FYL");
}

TEST(FilesClose, AsksForTheNumberAndEmptiesTheSlot) {
  Scenario s;
  s.run(kOpen + build_defaults("a") + build_defaults("b", true) + Esc + "C");
  EXPECT_EQ(s.text(24), "Enter number of file to be closed.");
  Scenario t;
  // The number is taken without Enter. Slot 2 is left with its number only, and file 1 keeps its
  // place in the list.
  t.run(kOpen + build_defaults("a") + build_defaults("b", true) + Esc + "C2");
  EXPECT_EQ(t.text(3), " 2");
  EXPECT_EQ(t.text(2).substr(0, 10), " 1   A.FYL");
}

TEST(FilesIndex, HundredRecordsAtDensityThreeGiveTheSignaturesOfTheirText) {
  Scenario made;
  made.run(kOpen + build_defaults("cards") + Esc);
  Scenario s;
  const std::string records = fixed_records(100, 512);
  s.dir().write("CARDS.FYL", made.dir().read("CARDS.FYL") + records);
  // No index was written beside this card file, so indexing makes a new one. With a single file
  // open no file number is asked for, and the 3 is the density.
  s.run(kOpen + "cards\r" "\x1b" "I" "3" + Esc);
  EXPECT_EQ(s.text(2), " 1   CARDS.FYL          Fylo      Sig      512          0            100");
  const std::string map = s.dir().read("CARDS.MAP");
  // Four strings a record and sixteen a block make four records a block. Record n lies in block n
  // / 4 + 1, so record 100 falls in block 26; the place of record 0 is left empty, which is why 25
  // blocks are not enough.
  ASSERT_EQ(map.size(), 512u * 27) << "the header and 26 blocks";
  EXPECT_EQ(map[28], 4);

  // Every block holds what the signature code makes of its four records.
  for (int b = 1; b <= 26; ++b) {
    // The block starts as zeros, so the places without a record, 0 in the first block and 101 to
    // 103 in the last, are expected to be zero too.
    std::array<std::uint8_t, 512> expected{};
    for (int p = 0; p < 4; ++p) {
      const int n = (b - 1) * 4 + p;
      if (n < 1 || n > 100) continue;
      const std::string text = records.substr((n - 1) * 512, 512);
      // The four calls add to the same block. The second argument is the record's first string in
      // it: 0, 4, 8 or 12. The text is passed with its zero filling, as it lies in the file.
      index::compute_signature(4, p * 4,
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                               std::span(expected));
    }
    ASSERT_EQ(map.substr(512 * b, 512), std::string(expected.begin(), expected.end())) << "block " << b;
  }
}

// A VLR file is read in order: each record's place is where its text begins
// after the zero bytes before it, and its length its text with the zero byte.
TEST(FilesIndex, AVlrFileRecordsThePlacesOfItsRecords) {
  Scenario made;
  made.run(kOpen + "v\r" "\r" "\r" "y" + F10 + Esc);
  const std::string header = made.dir().read("V.FYL");
  ASSERT_EQ(header.size(), 256u);
  Scenario s;
  // The lengths are given because a string made from the literal alone would stop at its first
  // zero byte. After the 256-byte header the texts begin at 256, at 256 + 10 + 20 = 286 and at 286
  // + 9 = 295.
  s.dir().write("V.FYL", header + std::string("alpha one\0", 10) + std::string(20, '\0') +
                             std::string("beta two\0", 9) + std::string("gamma\0", 6));
  s.dir().write("V.MAP", made.dir().read("V.MAP"));
  s.run(kOpen + "v\r" "\x1b" "I" "2" + Esc);
  EXPECT_EQ(s.text(2), " 1   V.FYL              Fylo      Sig      VLR          0              3");
  const std::string map = s.dir().read("V.MAP");
  constexpr std::size_t kBlock = 512 + 6 * 8;  // two strings a record: eight records a block
  // The header takes a whole block of the new size. The index was built with density 1 and blocks
  // of 608 bytes, so going to density 2 changes the header's length to 560 as well.
  ASSERT_EQ(map.size(), 2 * kBlock) << "the header and one block";
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(map.data()), map.size());
  // Place 0 belongs to record 0, which does not exist, and holds zeros. Places after the last
  // record hold -1, which tells them apart from it.
  const std::int32_t offsets[] = {0, 256, 286, 295, -1, -1, -1, -1};
  const std::int16_t lengths[] = {0, 10, 9, 6, -1, -1, -1, -1};
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(storage::decode_fixed32(bytes, kBlock + 4 * p), offsets[p]) << "offset " << p;
    // A block begins with its eight offsets in 32 bytes, then come the eight lengths in 16, and
    // the signatures start at byte 48.
    EXPECT_EQ(storage::decode_fixed16(bytes, kBlock + 32 + 2 * p), lengths[p]) << "length " << p;
  }
  std::array<std::uint8_t, 512> expected{};
  // The zero byte is counted in, as in the lengths above. Leaving it out would pass a different
  // text to the signature code than the index was made from.
  for (const auto& [n, text] : {std::pair{1, "alpha one"}, {2, "beta two"}, {3, "gamma"}})
    index::compute_signature(2, n * 2, std::span(reinterpret_cast<const std::uint8_t*>(text),
                                                 std::strlen(text) + 1),
                             std::span(expected));
  EXPECT_EQ(map.substr(kBlock + 48), std::string(expected.begin(), expected.end()));
}

// Esc at the density leaves the index as it was: with one file open it ends
// the command, with more it asks for the file again.
TEST(FilesIndex, EscAtTheDensityKeepsTheIndex) {
  Scenario one;
  // Esc comes in place of the density digit. The index is still its 512-byte header, and the Files
  // menu is shown again.
  one.run(kOpen + build_defaults("cards") + Esc + "I" + Esc);
  EXPECT_EQ(one.text(23), "Open  Close  Records  List  Directory  Index  Fields  Memory  Status");
  EXPECT_EQ(one.dir().read("CARDS.MAP").size(), 512u);
  Scenario two;
  two.run(kOpen + build_defaults("a") + build_defaults("b", true) + Esc + "I1" + Esc);
  EXPECT_EQ(two.text(24), "Enter number of file to be indexed");
}

// SIGTERM while indexing stops the work at the next record; the index as it
// was stays, and nothing half-built is left beside it.
TEST(FilesIndex, ASignalStopsIndexingAndKeepsTheOldIndex) {
  Scenario made;
  made.run(kOpen + build_defaults("cards") + Esc);
  Scenario s;
  s.dir().write("CARDS.FYL", made.dir().read("CARDS.FYL") + fixed_records(100, 512));
  s.dir().write("CARDS.MAP", made.dir().read("CARDS.MAP"));
  // The density is the last key, so the keys run out as indexing is about to start and the signal
  // meets it at work. No Esc may follow, or the signal would come later.
  s.run(kOpen + "cards\r" "\x1b" "I" "3", [&s](app::Application&) { s.platform().signal_when_keys_run_out(true); });
  EXPECT_EQ(s.dir().read("CARDS.MAP"), made.dir().read("CARDS.MAP"));
  EXPECT_FALSE(std::filesystem::exists(s.dir().file("CARDS.MAP~")));
}

TEST(FilesIndex, ForeignFilesAreRefused) {
  Scenario s;
  s.dir().write("n.txt", "a\n");
  // The refusal comes straight after I, with no question about a density before it.
  s.run(kOpen + "n.txt\r" "12" "\x1b" "I");
  EXPECT_EQ(s.text(24), "You can only index Fylo files!  Press <Enter> to continue");
}

TEST(FilesStatusAndMemory, ShowTheFigures) {
  Scenario s;
  // With one file open its figures are shown at once, without asking for a number. The size of 256
  // is the header of a file with no records.
  s.run(kOpen + build_defaults("cards") + Esc + "S");
  EXPECT_EQ(s.text(9), "CARDS.FYL");
  EXPECT_EQ(s.text(11), "Index density: 1 (1 signature string(s) per record)");
  EXPECT_EQ(s.text(12), "Source file size: 256");
  EXPECT_EQ(s.text(24), "Press any key to continue");

  Scenario m;
  // Memory does not ask which file is meant: it works on file 1, and says so when that slot is
  // empty.
  m.run(kPastTitle + "FM");
  EXPECT_EQ(m.text(23), "File 1 not open!  Press <Enter> to continue");
}

// The program closes its files when a run ends, so the range loaded is read
// from the storage objects while file 1 is still open.
TEST(FilesMemory, LoadsFileOnesIndexUpToTheBufferFill) {
  // The number of records, the index size they lead to at density 1, and the last block that fits
  // in memory.
  struct Case {
    int records;
    std::size_t map_size;
    int last;
  };
  // Sixteen records share a block: 40 records need 40 / 16 + 1 = 3 blocks and 1000 need 63, each
  // with the header block added. The buffer takes 24320 bytes, which is 47 whole blocks of 512;
  // less the header, 46 is the last.
  for (const Case c : {Case{0, 512, 0}, Case{40, 512 * 4, 3}, Case{1000, 512 * 64, 46}}) {
    SCOPED_TRACE(c.records);
    Scenario made;
    made.run(kOpen + build_defaults("cards") + Esc);
    made.dir().write("CARDS.FYL", made.dir().read("CARDS.FYL") + fixed_records(c.records, 512));
    Scenario indexed;
    indexed.dir().write("CARDS.FYL", made.dir().read("CARDS.FYL"));
    indexed.run(kOpen + "cards\r" "\x1b" "I1");
    ASSERT_EQ(indexed.dir().read("CARDS.MAP").size(), c.map_size);

    // The commands are called directly here, so no title or menu keys are needed. Esc at the next
    // name ends open_files with the card file still open in slot 1.
    console::VirtualPlatform platform("cards\r" "\x1b");
    console::Console con(platform);
    console::FileSystem fs(indexed.dir().path());
    storage::CardFiles files;
    files::FileCommands commands(con, files, fs);
    ASSERT_EQ(commands.open_files(-1), files::kEscape);
    // Without an old range in the slot, the case with no blocks would pass even if loading never
    // set the range.
    files.slot(1).memory_first = files.slot(1).memory_last = 7;  // an earlier loading
    EXPECT_EQ(files::load_index_to_memory(con, files), c.last);
    EXPECT_EQ(files.slot(1).memory_first, c.last == 0 ? 0 : 1) << "a header alone gives no range";
    EXPECT_EQ(files.slot(1).memory_last, c.last);
    EXPECT_EQ(con.screen().row_text(console::kMessageRow).substr(0, 26), "Loading index of CARDS.FYL");
    const std::string map = indexed.dir().read("CARDS.MAP");
    // The bytes are compared up to the full buffer. For 1000 records this includes the first half
    // of a block that the range does not count.
    const std::size_t loaded = std::min<std::size_t>(map.size(), 24320);
    EXPECT_EQ(std::string(files.memory_index.begin(), files.memory_index.begin() + static_cast<long>(loaded)),
              map.substr(0, loaded));
  }
}

TEST(FilesStatusAndMemory, VlrAndForeignFilesShowTheirOwnFigures) {
  Scenario made;
  made.run(kOpen + "v\r" "\r" "\r" "y" + F10 + Esc);
  // Both scenarios get the same files in the same slots: the card file, indexed at density 1 while
  // it is the only one open, then the text file in slot 2. Only the keys at the end differ.
  const auto run = [&](Scenario& s, const std::string& keys) {
    s.dir().write("V.FYL", made.dir().read("V.FYL") + std::string("one\0", 4) + std::string(5, '\0') +
                               std::string("two\0", 4));
    s.dir().write("V.MAP", made.dir().read("V.MAP"));
    s.dir().write("n.txt", "a\n");
    s.run(kOpen + "v\r" "\x1b" "I1" "O" "n.txt\r" "11" "\x1b" + keys);
  };
  Scenario vlr;
  run(vlr, "S1");
  EXPECT_EQ(vlr.text(15), "Number of unused bytes: 0");
  EXPECT_EQ(vlr.text(16), "Minimum record size: 512");
  Scenario foreign;
  // The 2 is typed while the figures of file 1 are shown and brings up those of file 2.
  run(foreign, "S1" "2");
  EXPECT_EQ(foreign.text(9), "N.TXT");
  EXPECT_EQ(foreign.text(11), "Not indexed");
  EXPECT_EQ(foreign.text(15), "Record delimiter: 13:13");
  EXPECT_EQ(foreign.text(16), "");
}

}  // namespace
}  // namespace fylo::testing

namespace fylo::testing {
namespace {

// Writes past a file size fail while it lives, as on a full disk.
TEST(FilesIndex, ABuildThatFailsOnTheWayLeavesAFileThatOpensAndIndexesAgain) {
  Scenario made;
  made.run(kOpen + build_defaults("cards") + Esc);
  // At density 1 the 200 records need 13 blocks and the header, 7168 bytes, well over the 2560
  // that may be written below. The build therefore fails after the header and four blocks, not at
  // its start.
  const std::string source = made.dir().read("CARDS.FYL") + fixed_records(200, 512);
  Scenario failed;
  failed.dir().write("CARDS.FYL", source);
  {
    // The source file is larger than this already; only the index grows.
    FileSizeLimit limit(512 * 5);
    // The limit ends with the braces. The next scenario writes the whole source of 102656 bytes,
    // which would fail under it.
    failed.run(kOpen + "cards\r" "\x1b" "I" "1");
  }
  EXPECT_EQ(failed.text(23), "ERROR writing index block!  Press <Enter> to continue");
  EXPECT_FALSE(std::filesystem::exists(failed.dir() / "CARDS.MAP")) << "no index, as before";
  EXPECT_FALSE(std::filesystem::exists(failed.dir() / "CARDS.MAP~")) << "nor any part of one";

  Scenario again;
  again.dir().write("CARDS.FYL", source);
  // The same source without an index, as the failed build left it, must give a complete index of
  // 200 / 16 + 1 = 13 blocks.
  again.run(kOpen + "cards\r" "\x1b" "I" "1" + Esc);
  EXPECT_EQ(again.text(2), " 1   CARDS.FYL          Fylo      Sig      512          0            200");
  EXPECT_EQ(again.dir().read("CARDS.MAP").size(), 512u * 14) << "the header and 13 blocks";
}

}  // namespace
}  // namespace fylo::testing

// Design files: a round trip keeps every text byte for byte; hostile files give one clear
// message naming the file; a failed save leaves the old file as it was.
#include "kevris/design/design_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "files/file_io.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"
#include "process.h"

namespace {

using namespace kevris::design;
namespace fs = std::filesystem;

class DesignFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temporary_.Path(name); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static Design Example() {
    Design d;
    d.fields[kevris::Field::Edit1] = "100";
    d.fields[kevris::Field::Edit3] = " 0,95 ";
    d.fields[kevris::Field::Edit6] = "Требуемая мощность:165,067916255101";
    d.fields[kevris::Field::Edit11] = "<b>\"8\"</b>\t\\";
    d.choices.core = CoreChoice{"EI-105", 35, 53};
    d.choices.arrangement = Arrangement::PSP;
    d.choices.plateResistance_ohm = 2000;
    d.note = "первый вариант";
    return d;
  }
  // The file `good` with one more member at the start of "choices".
  static std::string WithChoice(const std::string& good, const std::string& member) {
    std::string text = good;
    const std::size_t choices = text.find("\"choices\": {");
    text.insert(choices + 12, member + ",");
    return text;
  }
  static std::string WithValue(const std::string& good, const std::string& key,
                               const std::string& value) {
    std::string text = good;
    const std::size_t start = text.find("\"" + key + "\": ") + key.size() + 4;
    text.replace(start, text.find_first_of(",\n", start) - start, value);
    return text;
  }
  static std::string WithLimits(const std::string& good, const std::string& limits) {
    return good.substr(0, good.rfind('}')) + ",\"search_limits\": " + limits + "}";
  }
  static std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
  }
  static std::string WideObject(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    return text + "}";
  }
  static std::string CoreNamed(const std::string& good, const std::string& name) {
    std::string text = good;
    const std::size_t core = text.find("\"EI-105\"");
    text.replace(core, 8, "\"" + name + "\"");
    return text;
  }
  kevris::testing::TemporaryFolder temporary_;
  const fs::path& folder_ = temporary_.path();
};

TEST_F(DesignFileTest, RoundTripKeepsEveryTextAndChoice) {
  const Design design = Example();
  WriteDesignFile(Path("a.kevris"), design);
  EXPECT_EQ(ReadDesignFile(Path("a.kevris")), design);
  // The search's limits set away from their defaults come back; a file without them stays at
  // version 2, which older readers open.
  EXPECT_NE(DesignToJson(design).find("\"version\": 2"), std::string::npos);
  Design limited = design;
  limited.searchLimits.thd_pct = 1.5;
  limited.searchLimits.most = 50;
  const std::string text = DesignToJson(limited);
  EXPECT_NE(text.find("\"version\": 3"), std::string::npos);
  EXPECT_NE(text.find("\"thd_pct\": 1.5"), std::string::npos);
  EXPECT_EQ(text.find("temperature_rise_c"), std::string::npos);  // at its default
  WriteDesignFile(Path("a.kevris"), limited);
  EXPECT_EQ(ReadDesignFile(Path("a.kevris")), limited);
  // Custom cores, and a design with no choices at all.
  Design custom = design;
  custom.choices.core = CoreChoice{"", 32, 37.5};
  custom.choices.plateResistance_ohm.reset();
  WriteDesignFile(Path("a.kevris"), custom);
  EXPECT_EQ(ReadDesignFile(Path("a.kevris")), custom);
  EXPECT_EQ(
      DesignFromJson(R"({"format":"kevris-design","version":1,"fields":{)"
                     R"("Edit1":"","Edit2":"","Edit3":"","Edit4":"","Edit5":"","Edit6":"",)"
                     R"("Edit7":"12","Edit8":"10","Edit9":"","Edit10":"","Edit11":"","Edit12":"2",)"
                     R"("Edit13":"","Edit14":"","Edit15":"","Edit16":"","Edit17":""}})",
                     "x"),
      Design{});
}

TEST_F(DesignFileTest, HostileFilesGiveOneClearMessage) {
  const std::string good = DesignToJson(Example());
  std::string newer = good;
  newer.replace(newer.find("\"version\": 2"), 12, "\"version\": 7");
  std::string wrongType = good;
  wrongType.replace(wrongType.find("\"Edit1\": \"100\""), 14, "\"Edit1\": 100");
  std::string badUtf8 = good;
  badUtf8.replace(badUtf8.find("100"), 3, "\xC0\xAF");
  std::string arrangement = good;
  arrangement.replace(arrangement.find("\"P-S-P\""), 7, "\"S-P\"");
  std::string missing = good;
  missing.replace(missing.find("\"Edit2\""), 7, "\"Edit99\"");
  struct Case {
    std::string name, text, message;
  };
  const std::vector<Case> cases = {
      {"syntax", "{\n  \"format\": \"kevris-design\",\n  \"version\": 1,,\n}",
       "invalid JSON at line 3, column 16"},
      {"newer", newer,
       "written by a newer kevris (design file version 7; this one reads version 3)"},
      {"type", wrongType, "field \"Edit1\" must be a text"},
      {"utf8", badUtf8, "not UTF-8 text (line "},
      {"field", missing, "unknown field \"Edit99\""},
      {"other", "[1, 2, 3]", "not a kevris design file"},
      {"big", std::string(kMaxDesignFileBytes + 1, ' '), "larger than 4 MiB"},
      // A tree of these would be copied and destroyed one stack frame a level, and a search
      // for duplicate keys among a hundred thousand would take a minute.
      {"deep", std::string(400000, '[') + std::string(400000, ']'), "nested deeper than 32"},
      {"deep inside",
       "{\"format\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"version\": 2}",
       "nested deeper than 32 levels"},
      {"wide", WideObject(90000), "an object with more than 256 keys"},
      {"long list", "[" + Repeated("0,", 5000) + "0]", "a list of more than 4096 items"},
      {"fields", "{\"format\":\"kevris-design\",\"version\":1,\"fields\":{}}",
       "field \"Edit1\" is missing"},
      {"choice", arrangement, "choice “arrangement”: “S-P” must be P-S, P-S-P or P-S-P-S-P"},
      {"beyond double", "1e400", "a number beyond the range of a double"},
      {"beyond double inside", WithValue(good, "mu_r", "1e999"),
       "a number beyond the range of a double"},
      {"trailing after NUL", good + std::string(1, '\0') + "junk{{", "a NUL byte at line"},
      {"duplicate key", WithChoice(good, "\"core\": \"EI-96\""), "the key \"core\" is given twice"},
      {"duplicate top key", good.substr(0, good.rfind('}')) + ",\"choices\": {}}",
       "the key \"choices\" is given twice"},
      {"NUL in a name", WithChoice(good, "\"c\\u0000x\": 1"), "choice “c\\0x”: no such choice"},
      {"core with NUL", CoreNamed(good, "EI-96\\u0000x"),
       "choice “core”: no core 'EI-96\\0x' in the catalogue"},
      {"below the copper model", WithValue(good, "temperature_c", "-273.15"),
       "choice “temperature_c”: “-273.15” is out of range: from -60 to 250"},
      {"mu_r far too large", WithValue(good, "mu_r", "1e308"),
       "choice “mu_r”: “1e+308” is out of range: from 1 to 1000000"},
      {"limit out of range", WithLimits(good, "{\"thd_pct\": 500}"),
       "Largest distortion at the lowest frequency, full power, %: “500” is out of range: from "
       "0.01 to 100"},
      {"limit unknown", WithLimits(good, "{\"thd\": 1}"), "unknown key \"thd\""},
      {"limit not a number", WithLimits(good, "{\"thd_pct\": \"1\"}"),
       "\"search_limits\" must be an object of numbers"},
      {"limits not an object", WithLimits(good, "[1]"),
       "\"search_limits\" must be an object of numbers"},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name + ".kevris", c.text);
    try {
      ReadDesignFile(path);
      ADD_FAILURE() << c.name << " was read";
    } catch (const DesignFileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
  }
  for (const std::string& path : {Path("none.kevris"), folder_.string()}) {
    EXPECT_THROW(ReadDesignFile(path), DesignFileError) << path;
  }
}

// A FIFO with no writer would block open() for ever; it is refused at once.
TEST_F(DesignFileTest, APipeIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(Path("pipe.kevris").c_str(), 0600), 0);
  try {
    ReadDesignFile(Path("pipe.kevris"));
    ADD_FAILURE() << "a pipe was read";
  } catch (const DesignFileError& error) {
    EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos)
        << error.what();
  }
}

// A file rewritten while it is read is never taken as a mixture of two versions: each read
// gives one whole version or a message.
TEST_F(DesignFileTest, AFileRewrittenWhileReadIsNeverMixed) {
  Design a = Example(), b = Example();
  a.note = std::string(200000, 'a');
  b.note = std::string(150000, 'b');
  const std::string textA = DesignToJson(a), textB = DesignToJson(b);
  const std::string path = Write("busy.kevris", textA);
  std::atomic<bool> stop = false;
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) {
      const std::string& text = i % 2 ? textA : textB;
      const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
      // In two pieces, as an editor writing a large file does.
      (void)!::write(fd, text.data(), text.size() / 2);
      (void)!::write(fd, text.data() + text.size() / 2, text.size() - text.size() / 2);
      ::close(fd);
    }
  });
  int whole = 0;
  for (int i = 0; i < 300; ++i) {
    try {
      const Design read = ReadDesignFile(path);
      EXPECT_TRUE(read == a || read == b) << "a mixture was read";
      ++whole;
    } catch (const DesignFileError&) {
    }
  }
  stop = true;
  writer.join();
  RecordProperty("whole reads", whole);
}

TEST_F(DesignFileTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = Path("keep.kevris");
  WriteDesignFile(path, Example());
  const std::string before = Read(path);
  Design bad = Example();
  bad.fields[kevris::Field::Edit1] = "\xFF";  // bytes that are no text cannot be kept as JSON
  EXPECT_THROW(WriteDesignFile(path, bad), DesignFileError);
  EXPECT_THROW(WriteDesignFile(Path("no/such/folder/x.kevris"), Example()), DesignFileError);
  // Anything but a regular file (a pipe, a device, a folder) is never replaced.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_THROW(WriteDesignFile(Path("pipe"), Example()), DesignFileError);
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
  fs::remove(Path("pipe"));
  EXPECT_THROW(WriteDesignFile(folder_.string(), Example()), DesignFileError);
  EXPECT_EQ(Read(path), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

  // Saving through a link replaces the file it names; the link stays a link.
  fs::create_symlink(path, Path("link.kevris"));
  WriteDesignFile(Path("link.kevris"), Example());
  EXPECT_TRUE(fs::is_symlink(Path("link.kevris")));
}

// A file kevris writes always opens again: the largest material a file may hold (1 MiB, which
// indented line by line would pass the design file's limit) is embedded compactly and reads
// back; a design that would not open again (a note past the limit) is refused by name, and the
// file that was there stays as it was.
TEST_F(DesignFileTest, WhatIsSavedOpensAgainOrIsNotSaved) {
  Material largest = *FindMaterial("M400-50A");
  largest.permeability.clear();
  for (int i = 0; i < 4096; ++i)
    largest.permeability.emplace_back(0.01 + 1.79 * i / 4095.0, 4000.0 - 3900.0 * i / 4096.0);
  largest.bMax_t = 1.5;
  const std::string compact = MaterialJson(largest, -1);
  largest.source = std::string((std::size_t{1} << 20) - compact.size() - 100, 's');
  ASSERT_NO_THROW(MaterialFromJson(MaterialJson(largest, -1), "largest.json"));
  ASSERT_GT(MaterialJson(largest, 2).size(), std::size_t{1} << 20);  // indented, it would not fit

  Design design = Example();
  design.choices.materialKind = DesignChoices::MaterialKind::File;
  design.choices.materialFile = largest;
  const std::string path = Path("largest.kevris");
  WriteDesignFile(path, design);
  EXPECT_EQ(ReadDesignFile(path), design);
  EXPECT_NE(Read(path).find("\n  \"fields\": {\n"), std::string::npos);  // still indented

  const std::string before = Read(path);
  Design huge = design;
  huge.note = std::string(kMaxDesignFileBytes, 'n');
  try {
    WriteDesignFile(path, huge);
    ADD_FAILURE() << "a design past the limit was saved";
  } catch (const DesignFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot save '" + path +
                  "': the file would not open again (larger than the 4 MiB a design file may "
                  "hold): nothing was written");
  }
  EXPECT_EQ(Read(path), before);
}

TEST_F(DesignFileTest, LinksDanglingOrLoopingAreFollowedOrRefused) {
  // A dangling link gets its target written and stays a link.
  fs::create_symlink("target.kevris", Path("dangling.kevris"));
  WriteDesignFile(Path("dangling.kevris"), Example());
  EXPECT_TRUE(fs::is_symlink(Path("dangling.kevris")));
  EXPECT_EQ(ReadDesignFile(Path("target.kevris")), Example());
  // A loop is refused, and both links stay as they were.
  fs::create_symlink("loop-b.kevris", Path("loop-a.kevris"));
  fs::create_symlink("loop-a.kevris", Path("loop-b.kevris"));
  try {
    WriteDesignFile(Path("loop-a.kevris"), Example());
    ADD_FAILURE() << "a loop was saved through";
  } catch (const DesignFileError& error) {
    EXPECT_NE(std::string(error.what()).find("the links form a loop"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_symlink(Path("loop-a.kevris")));
  EXPECT_TRUE(fs::is_symlink(Path("loop-b.kevris")));
}

TEST_F(DesignFileTest, SavingKeepsPermissionsButNeverSetIdBitsAndKeepsTheOwner) {
  const std::string path = Write("owned.kevris", "old");
  ASSERT_EQ(::chmod(path.c_str(), 06754), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);  // nobody's file
  }
  WriteDesignFile(path, Example());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0754u);
  if (root) {
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
  }
}

// The longest name a folder takes saves like any other, and nothing is left beside it; a
// temporary file left by a save that died is removed by the next save in its folder.
TEST_F(DesignFileTest, LongNamesSaveAndLeftoversGo) {
  const std::string longName(255 - 7, 'n');
  const std::string path = Path(longName + ".kevris");
  WriteDesignFile(path, Example());
  EXPECT_EQ(ReadDesignFile(path), Example());
  Write(".kevris-save-dead01", "left by a save that was killed");
  WriteDesignFile(path, Example());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{longName + ".kevris"});
}

TEST(FieldTextsFormat, NumbersAndResultTextsConvertOthersStay) {
  FieldTexts fields = FieldTexts::StartTexts();
  fields[kevris::Field::Edit3] = "0,95";
  fields[kevris::Field::Edit4] = "0.25";  // no number with a comma, and none with a point

  fields[kevris::Field::Edit5] = "abc,d";
  fields[kevris::Field::Edit6] = "Требуемая мощность:165,067916255101";
  fields[kevris::Field::Edit15] = "Диаметр первички: 0,300161534590208 мм";
  const FieldTexts dotted = fields.WithFormat(kevris::kDecimalPoint);
  EXPECT_EQ(dotted[kevris::Field::Edit3], "0.95");
  EXPECT_EQ(dotted[kevris::Field::Edit4], "0,25");
  EXPECT_EQ(dotted[kevris::Field::Edit5], "abc,d");
  EXPECT_EQ(dotted[kevris::Field::Edit6], "Требуемая мощность:165.067916255101");
  EXPECT_EQ(dotted[kevris::Field::Edit15], "Диаметр первички: 0.300161534590208 мм");
  EXPECT_EQ(dotted[kevris::Field::Edit7], "12");
  EXPECT_EQ(dotted.format, kevris::kDecimalPoint);
  EXPECT_EQ(fields.format, kevris::kDecimalComma);  // the original is left as it was
  EXPECT_EQ(dotted.WithFormat(kevris::kDecimalComma)[kevris::Field::Edit6],
            fields[kevris::Field::Edit6]);
}

TEST(FieldTextsFormat, ResultWordsInEitherLanguageAroundTheSameDigits) {
  using kevris::Field;
  using kevris::design::ResultLanguage;
  const struct {
    Field field;
    const char* russian;
    const char* english;
  } cases[] = {
      {Field::Edit6, "Требуемая мощность:165,067916255101", "Required power:165,067916255101"},
      {Field::Edit13, "Первичка: 2942,19470723657 Витков", "Primary: 2942,19470723657 turns"},
      {Field::Edit14, "Вторичка: INF Витков", "Secondary: INF turns"},
      {Field::Edit15, "Диаметр первички: 0,3 мм", "Primary wire diameter: 0,3 mm"},
      {Field::Edit16, "Диаметр вторички: 1 мм", "Secondary wire diameter: 1 mm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultWordsIn(c.field, c.russian, ResultLanguage::English), c.english);
    EXPECT_EQ(ResultWordsIn(c.field, c.english, ResultLanguage::Russian), c.russian);
    EXPECT_EQ(ResultWordsIn(c.field, c.russian, ResultLanguage::Russian), c.russian);
  }
  // Anything else stays as the user left it.
  EXPECT_EQ(ResultWordsIn(Field::Edit13, "2942", ResultLanguage::English), "2942");
  EXPECT_EQ(ResultWordsIn(Field::Edit9, "120", ResultLanguage::English), "120");
  // A design saved by the English window converts its numbers too.
  FieldTexts english = FieldTexts::StartTexts(kevris::kDecimalPoint);
  english[Field::Edit6] = "Required power:165.067916255101";
  const FieldTexts russian =
      english.WithFormat(kevris::kDecimalComma).WithResultWords(ResultLanguage::Russian);
  EXPECT_EQ(russian[Field::Edit6], "Требуемая мощность:165,067916255101");
}

// Every choice a front end writes opens again: the secondary taps too.
TEST_F(DesignFileTest, TapsAndUltralinearOpenAgain) {
  Design design = Example();
  design.choices.taps_ohm = {4, 8, 16};
  design.choices.ultralinear_percent = 43;
  WriteDesignFile(Path("taps.kevris"), design);
  EXPECT_EQ(ReadDesignFile(Path("taps.kevris")), design);
}

// The stage's gap either way: a single-ended design that takes the best gap says so by having
// none, one given keeps it (a gap of 0 too, which is no best gap); the halves' unbalance of a
// push-pull stage comes back.
TEST_F(DesignFileTest, TheGapGivenOrBestAndTheUnbalanceOpenAgain) {
  Design design = Example();
  design.choices.singleEnded = true;
  design.choices.dcCurrent_a = 0.07;
  for (const std::optional<double> gap :
       {std::optional<double>(), std::optional(0.0), std::optional(0.35)}) {
    design.choices.gap_mm = gap;
    WriteDesignFile(Path("gap.kevris"), design);
    EXPECT_EQ(ReadDesignFile(Path("gap.kevris")).choices.gap_mm, gap);
    EXPECT_EQ(ReadDesignFile(Path("gap.kevris")), design);
  }
  design.choices.singleEnded = false;
  design.choices.dcCurrent_a = 0;
  design.choices.unbalance_a = 0.004;
  WriteDesignFile(Path("unbalance.kevris"), design);
  EXPECT_EQ(ReadDesignFile(Path("unbalance.kevris")), design);
}

// A design written before materials names mu_r alone: it opens as that constant permeability.
// A library grade is kept by name, a file's material whole.
TEST_F(DesignFileTest, TheMaterialIsKeptAndOldDesignsKeepTheirMuR) {
  Design design = Example();
  std::string text = DesignToJson(design);
  EXPECT_NE(text.find("\"material\": \"M400-50A\""), std::string::npos);
  text.replace(text.find("\"material\": \"M400-50A\","), 25, "");
  const Design old = DesignFromJson(text, "old.kevris");
  EXPECT_EQ(old.choices.materialKind, DesignChoices::MaterialKind::ConstantMu);
  EXPECT_EQ(old.choices.muR, 1000.0);

  design.choices.materialKind = DesignChoices::MaterialKind::File;
  Material amorphous = *FindMaterial("2605SA1");
  amorphous.name = "my amorphous";
  design.choices.materialFile = amorphous;
  design.choices.jointGap_mm = 0.02;
  design.choices.bMax_t = 1.2;
  WriteDesignFile(Path("file.kevris"), design);
  EXPECT_EQ(ReadDesignFile(Path("file.kevris")), design);
  design.choices.materialKind = DesignChoices::MaterialKind::Library;
  design.choices.materialFile.reset();
  design.choices.materialName = "27ZH100";
  WriteDesignFile(Path("library.kevris"), design);
  EXPECT_EQ(ReadDesignFile(Path("library.kevris")), design);
}

// A file written with a decimal point holds "5,000" in Edit10: no number there, and it must
// stay no number in the window's comma, not become 5 Ohm.
TEST_F(DesignFileTest, ATextIsReadInItsFilesOwnFormat) {
  Design dotted;
  dotted.fields = FieldTexts::StartTexts(kevris::kDecimalPoint);
  dotted.fields[kevris::Field::Edit10] = "5,000";
  dotted.fields[kevris::Field::Edit11] = "8.5";
  const Design read = DesignFromJson(DesignToJson(dotted), "dotted.kevris");
  const FieldTexts comma = read.fields.WithFormat(kevris::kDecimalComma);
  EXPECT_EQ(comma[kevris::Field::Edit11], "8,5");
  EXPECT_THROW(kevris::TextToNumber(comma[kevris::Field::Edit10], kevris::kDecimalComma),
               kevris::EConvertError);
  // And back: the user's text comes home as it was.
  EXPECT_EQ(comma.WithFormat(kevris::kDecimalPoint)[kevris::Field::Edit10], "5,000");
}

// Runs `save` in a child process as the user `uid` with the one group `gid`; its exit status.
int AsUser(uid_t uid, gid_t gid, const std::function<int()>& save) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(1, &gid) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
      ::_exit(90);
    ::_exit(save());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// A file the user may not write is not replaced, though the folder would let a rename do it;
// one they may write through its group is written and stays its owner's.
TEST_F(DesignFileTest, AFileTheUserMayNotWriteIsRefusedAndAnOwnerIsKept) {
  const std::string locked = Write("locked.kevris", "another user's");
  const std::string shared = Write("shared.kevris", "the group's");
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
  const auto save = [](const std::string& path) {
    return [path] {
      try {
        WriteDesignFile(path, Example());
        return 0;
      } catch (const DesignFileError& error) {
        return std::string(error.what()).ends_with(": Permission denied") ? 3 : 4;
      }
    };
  };
  if (::geteuid() != 0) {  // one's own read-only file
    EXPECT_EQ(save(locked)(), 3);
    EXPECT_EQ(Read(locked), "another user's");
    GTEST_SKIP() << "another user's files need root to set up";
  }
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kGroup = 4242;
  ASSERT_EQ(::chown(shared.c_str(), 0, kGroup), 0);
  EXPECT_EQ(AsUser(kNobody, kNobody, save(locked)), 3);
  EXPECT_EQ(Read(locked), "another user's");
  EXPECT_EQ(AsUser(kNobody, kGroup, save(shared)), 0);
  EXPECT_EQ(ReadDesignFile(shared), Example());
  struct stat info {};
  ASSERT_EQ(::stat(shared.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_gid, kGroup);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
}

// Where the filesystem has no O_TMPFILE, each save's temporary file is locked before it takes
// the name other saves' clean-up looks for: saves side by side never remove each other's.
TEST_F(DesignFileTest, SavesSideBySideWithNamedTemporaryFilesAllLand) {
  std::atomic<int> failures = 0;
  std::string firstFailure;
  std::vector<std::thread> savers;
  for (int t = 0; t < 4; ++t) {
    savers.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        try {
          WriteWholeFile(Path("busy" + std::to_string((t + i) % 3) + ".kevris"), "saved",
                         SaveMethod::Named);
        } catch (const FileError& error) {
          if (failures++ == 0) firstFailure = error.what();
        }
      }
    });
  }
  for (std::thread& saver : savers) saver.join();
  EXPECT_EQ(failures, 0) << firstFailure;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"busy0.kevris", "busy1.kevris", "busy2.kevris"}));
}

}  // namespace

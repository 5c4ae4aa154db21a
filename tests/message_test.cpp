// The library's messages: each id said in both languages, a reason said inside its message in
// the same language, and what() in English for kevris-cli.
#include "kevris/design/message.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>
#include <string>

#include "kevris/design/design_file.h"

namespace {

using kevris::design::Design;
using kevris::design::DesignFileError;
using kevris::design::DesignFromJson;
using kevris::design::DesignToJson;
using kevris::design::EnglishText;
using kevris::design::ErrorText;
using kevris::design::Message;
using kevris::design::MessageError;
using kevris::design::MessageId;
using kevris::design::MessageText;
using kevris::design::ResultLanguage;

TEST(Message, TheHeadersWorkedExample) {
  const Message open(MessageId::CannotOpen, {"a.kevris", Message(MessageId::NoSuchFile)});
  EXPECT_EQ(MessageText(open, ResultLanguage::English),
            "Cannot open 'a.kevris': No such file or directory");
  EXPECT_EQ(MessageText(open, ResultLanguage::Russian),
            "Не удаётся открыть 'a.kevris': нет такого файла или папки");
}

// Every id has its words in both languages: the Russian are Russian (a row left in English
// would show in the Russian window), and no part is left unsaid as "%N".
TEST(Message, EveryIdIsSaidInBothLanguages) {
  const std::regex unsaid("%[1-9]");
  const std::regex cyrillic("[А-Яа-яЁё]");
  for (int id = 0; id <= static_cast<int>(MessageId::NothingToSearch); ++id) {
    const auto messageId = static_cast<MessageId>(id);
    if (messageId == MessageId::Text || messageId == MessageId::RefusedChoice) continue;
    const Message message(messageId, {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"});
    const std::string english = MessageText(message, ResultLanguage::English);
    const std::string russian = MessageText(message, ResultLanguage::Russian);
    EXPECT_FALSE(english.empty()) << id;
    EXPECT_FALSE(std::regex_search(english, unsaid)) << english;
    EXPECT_FALSE(std::regex_search(russian, unsaid)) << russian;
    // Punctuation around their parts only: the same in both languages.
    const bool punctuation =
        messageId == MessageId::InFile || messageId == MessageId::ChoiceInvalid ||
        messageId == MessageId::QuotedLabel || messageId == MessageId::MissJoin ||
        messageId == MessageId::RowMaterialValue || messageId == MessageId::RowLevelReason ||
        messageId == MessageId::RowLevelJoin || messageId == MessageId::RowL1 ||
        messageId == MessageId::TapValue || messageId == MessageId::RowAwg ||
        messageId == MessageId::TapLeakageValue;
    if (!punctuation) {
      EXPECT_TRUE(std::regex_search(russian, cyrillic)) << id << ": " << russian;
    }
  }
}

TEST(Message, APartIsSaidAsGivenEvenWhereItLooksLikeAPlaceholder) {
  const Message open(MessageId::CannotSave, {"50%2%1.kevris", Message(MessageId::IsFolder)});
  EXPECT_EQ(EnglishText(open), "Cannot save '50%2%1.kevris': it is a folder");
}

TEST(Message, AnErrorSaysItsMessageInEitherLanguageAndWhatIsEnglish) {
  const MessageError error(Message(MessageId::NoModel, {Message(MessageId::NoCoreChosen)}));
  EXPECT_STREQ(error.what(),
               "no model: no core chosen (a catalogue core, or a custom tongue and stack)");
  EXPECT_EQ(ErrorText(error, ResultLanguage::Russian),
            "модели нет: сердечник не выбран (из каталога или свой: ширина керна и набор)");
  // Any other error is said as it is.
  EXPECT_EQ(ErrorText(std::runtime_error("disk on fire"), ResultLanguage::Russian), "disk on fire");
}

// A design file's problems as the window and the page show them, beside kevris-cli's words.
TEST(Message, ADesignFilesProblemsInBothLanguages) {
  struct Case {
    std::string json;
    const char* english;
    const char* russian;
  };
  nlohmann::ordered_json refused = nlohmann::ordered_json::parse(DesignToJson(Design{}));
  refused["choices"]["bobbin_wall_mm"] = 300;
  for (const Case& c : {
           Case{R"({"format": "kevris-design", "version": 2, "zz": 1})",
                "'x.kevris': unknown key \"zz\"", "'x.kevris': неизвестный ключ «zz»"},
           Case{R"({"format": "kevris-design", "version": 9})",
                "'x.kevris': written by a newer kevris (design file version 9; this one reads "
                "version 3)",
                "'x.kevris': записан более новой версией kevris (версия файла 9, эта программа "
                "читает версию 3)"},
           // A refused choice in the choices' own words: by key in English, by label in Russian.
           Case{refused.dump(),
                "'x.kevris': choice “bobbin_wall_mm”: “300” is out of range: from 0 to 100",
                "'x.kevris': Стенка каркаса, мм: «300» вне пределов: от 0 до 100"},
       }) {
    try {
      DesignFromJson(c.json, "x.kevris");
      ADD_FAILURE() << c.json;
    } catch (const DesignFileError& error) {
      EXPECT_STREQ(error.what(), c.english);
      EXPECT_EQ(MessageText(error.message(), ResultLanguage::Russian), c.russian);
    }
  }
}

}  // namespace

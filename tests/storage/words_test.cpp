/*
 * Tests the translated word table and the calendar word lists. Entries are looked up by the W enum
 * and a language index below kLanguageCount, or found by text with FindWord. SetLanguage sets a
 * current language that Word uses when no language is given; because that state lasts across
 * tests, the Words fixture resets it to English after each one. The tests pin exact texts, the
 * fallback to English for bad languages and indexes, the LF CR line-break form, and the CP1251
 * round trip for English and Russian.
 */
#include "storage/calendar_words.h"
#include "storage/cp1251.h"
#include "storage/words.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zorvan {
namespace {

// Restores English after each test, so that no test leaks its language into another.
class Words : public testing::Test {
  protected:
    // TearDown runs even after a failed assertion, so a test that stops early still restores
    // English.
    void TearDown() override { SetLanguage(kEnglish); }
};

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); a Cyrillic letter takes two
// bytes but counts once.
int CodePoints(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The outer loop covers every W entry and the inner loop every language, so each entry needs a
// non-empty text in all ten languages. Months, zodiac signs and Chinese years run 1 to 12, and
// holiday kinds 1 to 8.
TEST_F(Words, EveryEntryHasTenTexts) {
    for (int i = 0; i < kWordCount; ++i)
        for (int lang = 0; lang < kLanguageCount; ++lang)
            EXPECT_FALSE(Word(static_cast<W>(i), lang).empty())
                << WordId(static_cast<W>(i)) << " language " << lang;
    for (int month = 1; month <= 12; ++month)
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            EXPECT_FALSE(MonthName(month, lang).empty()) << month << " " << lang;
            EXPECT_FALSE(ZodiacName(month, lang).empty()) << month << " " << lang;
            EXPECT_FALSE(ChineseYearName(month, lang).empty()) << month << " " << lang;
        }
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        for (int kind = 1; kind <= 8; ++kind)
            EXPECT_FALSE(HolidayKindName(kind, lang).empty()) << kind << " " << lang;
        EXPECT_FALSE(AnniversarySuffix(lang).empty()) << lang;
    }
}

// The set catches duplicate identifiers, and FindWord must turn each identifier back into an
// entry.
TEST_F(Words, IdentifiersAreUniqueAndFindTheirEntry) {
    std::set<std::string_view> ids;
    for (int i = 0; i < kWordCount; ++i) {
        const W entry = static_cast<W>(i);
        EXPECT_TRUE(ids.insert(WordId(entry)).second) << "duplicate " << WordId(entry);
        const auto found = FindWord(WordId(entry));
        ASSERT_TRUE(found.has_value()) << WordId(entry);
        // An identifier that is also another entry's English text finds that entry first.
        EXPECT_TRUE(*found == entry || Word(*found, kEnglish) == WordId(entry)) << WordId(entry);
    }
}

struct Quoted {
    const char* name;
    W entry;
    std::string_view english;
    std::string_view russian;
    // The test framework uses PrintTo to show a parameter, so failures show the row name instead
    // of raw bytes.
    friend void PrintTo(const Quoted& q, std::ostream* os) { *os << q.name; }
};

// Texts that the game gives in both languages, and a few English-only ones (Russian empty).
const Quoted kQuoted[] = {
    {"title", W::Title, "Zorvan-Duo", "Зорван-Дуэт"},
    {"intro", W::IntroTitle, "ZORVAN-DUO", "ЗОРВАН-2"},
    {"release_date", W::ReleaseDate, "October 18, 2022", "18 Октября, 2022"},
    {"in_dark", W::DoubleInDark, "To double the score \"in dark\"", "Удваивать счёт \"в тёмную\""},
    {"to_not", W::ToNot, "To not", "Не"},
    {"take", W::Take, "take", "брать"},
    {"to_take", W::ToTake, "To Take", "Брать"},
    {"tricks_negative", W::TricksNegative, "tricks", "взяток"},
    {"tricks_positive", W::TricksPositive, "tricks", "взятки"},
    {"all", W::All, "all", "всё подряд"},
    {"not_take_two_last", W::NotTakeTwoLast, "To not take two last", "Не брать две последние"},
    {"take_tricks", W::TakeTricks, "Take tricks", "Брать взятки"},
    {"cant_lead_heart", W::CantLeadHeart, "You cann`t to put heart!", "Нельзя ходить в черву!"},
    {"put_zorvan", W::PutZorvan, "Put Zorvan!", "Ходите Зорваном!"},
    {"games_all", W::GamesAll, "Games \"All\"", "Игры \"Всё подряд\""},
    {"ordered_zorvan", W::OrderedZorvan, "Ordered Zorvan", "Заказной Зорван"},
    {"skip", W::Skip, "Skip", "Пропустить"},
    {"begin_round", W::ToBeginOfRound, "To Begin of Round", "Начало Раунда"},
    {"next_round", W::NextRound, "Next Round", "Следующий Раунд"},
    {"exit_to_menu", W::ExitToMenu, "Exit to menu", "Выход в меню"},
    {"general_score", W::GeneralScore, "General score", "Общий Счёт"},
    {"leave_question", W::LeaveToMenuQuestion, "You want to leave in the main menu?",
     "Вы хотите выйти в главное меню?"},
    {"data_lost", W::AllDataLost, "All datas for want of it will be lost!",
     "Все данные при этом будут утеряны!"},
    {"i_think", W::IThink, "I think... ", "Думаю... "},
    {"order_caption", W::OrderOfGame, "The order of game", "Заказ игры"},
    {"order_label", W::OrderGame, "Order game:", "Закажите игру:"},
    {"match", W::Game, "Game", "Кон"},
    {"chat_passport", W::Passport, "Passport", "Личные данные"},
    {"chat_bottom", W::LastMessageAtBottom, "Last message at the bottom",
     "Последнее сообщение внизу"},
    {"chat_open", W::OpenOnNewMessage, "Open this window when a new message",
     "Открывать это окно при новом сообщении"},
    {"chat_close", W::Close, "Close", "Закрыть"},
    {"send", W::Send, "Send", "Отправить"},
    {"ok", W::MainButtonOk, "OK", "OK"},
    {"mr_x", W::MrX, "Mr.X", "Mr.X"},
    {"heading_score", W::ClubHeadingScore, " The members of club    Games    Score ", ""},
    {"heading_rating", W::ClubHeadingRating, " The members of club    Games   Rating ", ""},
    {"attributes", W::HasIncorrectAttributes,
     "\" has incorrect attributes!\n\rThe work of the program will be incorrect!", ""},
    {"result", W::ResultLabel, "Result: ", ""},
    {"cant_find", W::CantFind, "Can`t find ", ""},
    {"help_note", W::HelpNotTranslated,
     "Excuse!\n\rThe file of the help is not translated to the English language.", ""},
};

class QuotedText : public testing::TestWithParam<Quoted> {};

// Rows with an empty Russian text are checked in English only.
TEST_P(QuotedText, EnglishAndRussianAreExact) {
    const Quoted& q = GetParam();
    EXPECT_EQ(Word(q.entry, kEnglish), q.english);
    if (!q.russian.empty()) {
        EXPECT_EQ(Word(q.entry, kRussian), q.russian);
    }
}

// The generator turns each row's name into the test name; the framework requires these names to be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, QuotedText, testing::ValuesIn(kQuoted),
                         [](const auto& info) { return std::string(info.param.name); });

// "\n" becomes kLineBreak and "\s" a space, any other escaped character stands for itself, and a
// backslash at the very end is kept as it is.
std::string Unescape(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            out += next == 'n' ? std::string(kLineBreak) : next == 's' ? " " : std::string(1, next);
        } else {
            out += line[i];
        }
    }
    return out;
}

TEST_F(Words, TitleAndReleaseDateInTheQuotedLanguages) {
    const std::pair<int, const char*> titles[] = {
        {kEnglish, "Zorvan-Duo"}, {kRussian, "Зорван-Дуэт"},  {kGerman, "Zorvan-Duet"},
        {kCzech, "Zorvan-Duet"},  {kFrench, "Zorvan-Duo"},    {kJapanese, "Zorvan-Duo"},
        {kKorean, "Zorvan-Duo"},  {kSpanish, "Zorvan-Dueto"}, {kItalian, "Zorvan-Duetto"}};
    for (const auto& [lang, title] : titles)
        EXPECT_EQ(Word(W::Title, lang), title) << lang;
    // Languages without a date row here are not checked for the date.
    const std::pair<int, const char*> dates[] = {
        {kEnglish, "October 18, 2022"},      {kRussian, "18 Октября, 2022"},
        {kGerman, "18. Oktober 2022"},       {kFrench, "18 Octobre 2022"},
        {kSpanish, "18 de Octubre de 2022"}, {kItalian, "18 Ottobre 2022"},
        {kCzech, "18. Října 2022"}};
    for (const auto& [lang, date] : dates)
        EXPECT_EQ(Word(W::ReleaseDate, lang), date) << lang;
}

TEST_F(Words, EveryQuotedTextIsAnEntry) {
    // WORDS_QUOTED_FILE is a path defined when the tests are built.
    std::ifstream in(WORDS_QUOTED_FILE);
    ASSERT_TRUE(in) << WORDS_QUOTED_FILE;
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        // Empty lines and lines starting with '#' are skipped.
        if (line.empty() || line[0] == '#') continue;
        const std::string text = Unescape(line);
        const auto entry = FindWord(text);
        ASSERT_TRUE(entry.has_value()) << "missing entry: " << line;
        // Finding an entry is not enough: the match must be the English text exactly, not an
        // identifier.
        EXPECT_EQ(Word(*entry, kEnglish), text);
        ++checked;
    }
    // A missing or empty file would otherwise pass with nothing checked.
    EXPECT_GT(checked, 400); // the file was read, not silently empty
}

TEST_F(Words, WordFollowsTheCurrentLanguage) {
    EXPECT_EQ(Word(W::NextRound), "Next Round");
    SetLanguage(kRussian);
    EXPECT_EQ(Language(), kRussian);
    EXPECT_EQ(Word(W::NextRound), "Следующий Раунд");
    SetLanguage(kJapanese);
    EXPECT_EQ(Word(W::MrX), "Mr.X");
    EXPECT_NE(Word(W::NextRound), "Next Round");
    // Any language outside 0 to 9 sets English as current, and Word with such a language answers
    // in English.
    for (int bad : {-1, 10, 20, 255}) {
        SetLanguage(bad);
        EXPECT_EQ(Language(), kEnglish) << bad;
        EXPECT_EQ(Word(W::NextRound, bad), "Next Round") << bad;
    }
    // The index one past the last entry gives an empty text instead of failing.
    EXPECT_EQ(Word(static_cast<W>(kWordCount)), "");
    EXPECT_FALSE(FindWord("no such text").has_value());
}

TEST_F(Words, ForDisplayDropsTheCarriageReturnOfLineBreaks) {
    EXPECT_EQ(ForDisplay(Word(W::FontsWarning)),
              "Attention!\nThese installations should be changed only in case of incorrect map of "
              "fonts!");
    // Only LF CR pairs lose their CR; a CR LF at the end is left as it is.
    EXPECT_EQ(ForDisplay("a\n\r\n\rb\r\n"), "a\n\nb\r\n"); // only LF CR pairs are breaks
    EXPECT_EQ(ForDisplay(""), "");
    EXPECT_EQ(ForDisplay("Mr.X"), "Mr.X");
}

TEST_F(Words, ClubHeadingIsTheNeighbourOfMode) {
    // The heading is the entry at W::Mode plus the mode for modes 1 and 2; any other mode gives
    // the score heading, so these two entries must stay right after W::Mode in the enum.
    EXPECT_EQ(ClubHeading(1), W::ClubHeadingScore);
    EXPECT_EQ(ClubHeading(2), W::ClubHeadingRating);
    for (int other : {0, 3, -1})
        EXPECT_EQ(ClubHeading(other), W::ClubHeadingScore) << other;
    EXPECT_EQ(static_cast<int>(ClubHeading(2)), static_cast<int>(W::Mode) + 2);
}

TEST_F(Words, LanguageListAndResourceCodes) {
    const char* names[] = {"English", "Русский",  "Deutsche", "Français", "Español",
                           "中文",    "Italiano", "Čeština",  "日本",     "한국인"};
    // Japanese, Korean and any index outside the list use English pictures, while voices have
    // their own codes for every language.
    const char* pictures[] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Eng", "Eng"};
    const char* voices[] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Jap", "Kor"};
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        EXPECT_EQ(LanguageName(lang), names[lang]);
        EXPECT_EQ(PictureLanguageCode(lang), pictures[lang]);
        EXPECT_EQ(VoiceLanguageCode(lang), voices[lang]);
    }
    EXPECT_EQ(PictureLanguageCode(12), "Eng");
}

TEST_F(Words, TableKeepsTheShapesThatCallersRelyOn) {
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        // The intro screen lays out at most ten letters.
        EXPECT_LE(CodePoints(Word(W::IntroTitle, lang)), 10) << lang;
        // Line breaks are LF CR, never a lone LF.
        const std::string_view thanks = Word(W::Thanks, lang);
        ASSERT_NE(thanks.find(kLineBreak), std::string_view::npos) << lang;
        EXPECT_EQ(thanks.find('\n', thanks.find(kLineBreak) + 1), std::string_view::npos) << lang;
        EXPECT_EQ(Word(W::MrX, lang), "Mr.X") << lang;
    }
    // English and Russian texts must survive the single-byte code page of files and the wire.
    for (int i = 0; i < kWordCount; ++i)
        for (int lang : {kEnglish, kRussian}) {
            const std::string_view text = Word(static_cast<W>(i), lang);
            EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251(text)), text) << WordId(static_cast<W>(i));
        }
}

TEST(CalendarWords, QuotedNamesAndRanges) {
    EXPECT_EQ(MonthName(1, kEnglish), "January");
    EXPECT_EQ(MonthName(12, kEnglish), "December");
    EXPECT_EQ(MonthName(1, kRussian), "Января");
    EXPECT_EQ(MonthName(12, kRussian), "Декабря");
    EXPECT_EQ(ZodiacName(1, kEnglish), "Aries");
    EXPECT_EQ(ZodiacName(12, kEnglish), "Pisces");
    EXPECT_EQ(ChineseYearName(1, kEnglish), "Year Of The Rat");
    EXPECT_EQ(ChineseYearName(12, kEnglish), "Year Of The Pig");
    const char* kinds[] = {"Holiday UK",           "Russian Festival", "German holiday",
                           "French holiday",       "Spanish holiday",  "Holiday United States",
                           "The Orthodox holiday", "Catholic feast"};
    for (int kind = 1; kind <= 8; ++kind)
        EXPECT_EQ(HolidayKindName(kind, kEnglish), kinds[kind - 1]);
    const std::pair<int, const char*> suffixes[] = {
        {kEnglish, "-th anniversary"}, {kRussian, "-я годовщина"}, {kGerman, ". Jahrestag"},
        {kFrench, "-e anniversaire"},  {kSpanish, " aniversario"}, {kItalian, "° anniversario"},
        {kCzech, ". výročí"}};
    for (const auto& [lang, suffix] : suffixes)
        EXPECT_EQ(AnniversarySuffix(lang), suffix) << lang;

    // Months and holiday kinds outside their ranges give empty text, while an unknown language
    // falls back to English.
    EXPECT_EQ(MonthName(0, kEnglish), "");
    EXPECT_EQ(MonthName(13, kEnglish), "");
    EXPECT_EQ(HolidayKindName(9, kEnglish), "");
    EXPECT_EQ(ZodiacName(5, 42), "Leo"); // unknown language answers in English
}

} // namespace
} // namespace zorvan

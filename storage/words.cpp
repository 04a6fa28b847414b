/*
 * Answers text lookups from the compiled word table. An entry's index picks a row of
 * detail::kWordTexts and a language index picks the column, with any out-of-range language falling
 * back to English. The current language is one atomic integer that SetLanguage stores and Word(W)
 * reads, so lookups take no lock. Side tables give each language's own name and the suffixes of
 * its pictures and voices.
 */
#include "storage/words.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace zorvan {
namespace detail {
extern const std::array<std::string_view, kLanguageCount> kWordTexts[];
extern const char* const kWordIds[];
} // namespace detail

namespace {

// Relaxed ordering is enough because only this integer is shared; no other data is published along
// with it.
std::atomic<int> gLanguage{kEnglish};

constexpr bool ValidLanguage(int language) {
    return language >= 0 && language < kLanguageCount;
}

constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {
    "English", "Русский",  "Deutsche", "Français", "Español",
    "中文",    "Italiano", "Čeština",  "日本",     "한국인"};

// Japanese and Korean take the English pictures.
constexpr std::array<std::string_view, kLanguageCount> kPictureCodes = {
    "Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Eng", "Eng"};

constexpr std::array<std::string_view, kLanguageCount> kVoiceCodes = {
    "Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Jap", "Kor"};

// The heading rule counts table positions, so the table must keep this order.
static_assert(static_cast<int>(W::ClubHeadingScore) == static_cast<int>(W::Mode) + 1);
static_assert(static_cast<int>(W::ClubHeadingRating) == static_cast<int>(W::Mode) + 2);

} // namespace

void SetLanguage(int language) {
    gLanguage.store(ValidLanguage(language) ? language : kEnglish, std::memory_order_relaxed);
}

int Language() {
    return gLanguage.load(std::memory_order_relaxed);
}

std::string_view Word(W entry, int language) {
    const auto index = static_cast<std::size_t>(entry);
    if (index >= static_cast<std::size_t>(kWordCount)) return {};
    // An entry outside the table gives an empty view; a language outside 0..9 gives the English
    // text.
    return detail::kWordTexts[index][ValidLanguage(language) ? language : kEnglish];
}

std::string_view Word(W entry) {
    return Word(entry, Language());
}

std::optional<W> FindWord(std::string_view key) {
    for (int i = 0; i < kWordCount; ++i)
        if (detail::kWordTexts[i][kEnglish] == key) return static_cast<W>(i);
    // All English texts are searched before any identifier, so an English match wins even over an
    // identifier match on an earlier entry.
    for (int i = 0; i < kWordCount; ++i)
        if (detail::kWordIds[i] == key) return static_cast<W>(i);
    return std::nullopt;
}

std::string_view WordId(W entry) {
    const auto index = static_cast<std::size_t>(entry);
    return index < static_cast<std::size_t>(kWordCount) ? detail::kWordIds[index] : "";
}

std::string ForDisplay(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0;;) {
        // Example: "a\n\rb" becomes "a\nb"; a lone LF or CR is copied as it is.
        const std::size_t brk = text.find(kLineBreak, pos);
        if (brk == std::string_view::npos) {
            out.append(text.substr(pos));
            return out;
        }
        out.append(text.substr(pos, brk - pos)).push_back('\n');
        pos = brk + kLineBreak.size();
    }
}

W ClubHeading(int clubTableMode) {
    // Mode 2 gives the entry two places after Mode, and any other value gives the one right after,
    // as the static_asserts above pin down.
    return static_cast<W>(static_cast<int>(W::Mode) + (clubTableMode == 2 ? 2 : 1));
}

std::string_view LanguageName(int language) {
    return kLanguageNames[ValidLanguage(language) ? language : kEnglish];
}

std::string_view PictureLanguageCode(int language) {
    return kPictureCodes[ValidLanguage(language) ? language : kEnglish];
}

std::string_view VoiceLanguageCode(int language) {
    return kVoiceCodes[ValidLanguage(language) ? language : kEnglish];
}

} // namespace zorvan

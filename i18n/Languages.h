#pragma once
// The built-in languages: their names, the captions of the language menu, their
// tables and the user locales that choose them at the first start.
#include <string>
#include <string_view>
#include <vector>

#include "i18n/StringTable.h"

namespace vm {

struct LanguageInfo {
    // The LanguageName ("English", "French", ... "Arab", "Hangul").
    std::string Name;
    // The native name shown in the language menu ("Français").
    std::string MenuCaption;
    // The language's table, built on first use and kept.
    const StringTable& (*Table)();
    // Windows user-locale identifiers that choose the language.
    std::vector<int> LocaleIds;
    // POSIX language codes ("fr", "zh", ...) that choose it on this desktop.
    std::vector<std::string> LocaleCodes;
    // Written right to left.
    bool RightToLeft = false;
};

// Every built-in language, English first, in the order of the language menu.
const std::vector<LanguageInfo>& Languages();

// The language of that LanguageName, or null.
const LanguageInfo* FindLanguage(std::string_view name);

// The LanguageName chosen by a Windows locale identifier; "English" when none matches.
std::string LanguageForLocaleId(int id);

// The LanguageName chosen by a POSIX locale name ("de_AT.UTF-8", "pt_BR", "C");
// "English" when none matches.
std::string LanguageForLocaleName(std::string_view locale);

}  // namespace vm

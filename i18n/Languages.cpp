#include "i18n/Languages.h"

#include "i18n/Tables.h"

namespace vm {

const std::vector<LanguageInfo>& Languages() {
    static const std::vector<LanguageInfo> languages = {
        {"English", "English", &EnglishTable, {}, {"en"}, false},
        {"French", "Français", &FrenchTable, {1036, 2060, 3084, 4108, 5132}, {"fr"}, false},
    };
    return languages;
}

const LanguageInfo* FindLanguage(std::string_view name) {
    for (const LanguageInfo& language : Languages())
        if (language.Name == name) return &language;
    return nullptr;
}

std::string LanguageForLocaleId(int id) {
    for (const LanguageInfo& language : Languages())
        for (int known : language.LocaleIds)
            if (known == id) return language.Name;
    return "English";
}

std::string LanguageForLocaleName(std::string_view locale) {
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    for (const LanguageInfo& language : Languages())
        for (const std::string& known : language.LocaleCodes)
            if (known == code) return language.Name;
    return "English";
}

}  // namespace vm

/*
 * Steps the stored language through a list of codes: a click reads the "language" value, works out
 * its successor, stores it and then refreshes the label from the store.
 */
#include "localization/LanguageButton.h"

#include "save/SaveData.h"

namespace slidecoop::LanguageButton {

std::string NextLanguage(const std::vector<std::string>& languages, const std::string& current) {
    if (languages.empty()) return "";
    size_t next = 1;  // a code we do not know moves on as if it were the first
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == current) {
            next = i + 1;
            break;
        }
    // For "en", "ru" with current "ru", next is 2 and wraps to 0, giving "en".
    if (next >= languages.size()) next = 0;
    return languages[next];
}

void OnUpdateLanguageButtonClick(const std::vector<std::string>& languages, platform::Text* currentLanguageText) {
    if (languages.empty() || !SaveData::Use) return;
    std::string current = SaveData::Use->GetString("language");
    SaveData::Use->SetValue("language", NextLanguage(languages, current));
    // Must follow SetValue, because the label is filled from the store.
    UpdateCurrentLanguageText(currentLanguageText);
}

void UpdateCurrentLanguageText(platform::Text* currentLanguageText) {
    if (!currentLanguageText || !SaveData::Use) return;
    currentLanguageText->text = SaveData::Use->GetString("language");
}

}  // namespace slidecoop::LanguageButton

#pragma once
// The language switch of the settings screen. The screen controller keeps the
// list of codes and the label; these do the switching.
#include <string>
#include <vector>

#include "platform/Widgets.h"

namespace slidecoop::LanguageButton {

// The code that follows `current` in the list: the next entry, wrapping at the
// end; a code not in the list gives the second entry (the only one in a list
// of one). An empty list gives "".
std::string NextLanguage(const std::vector<std::string>& languages, const std::string& current);

// Stores the next language under "language" (which reloads the table and
// re-renders the labels) and shows its code on the label. An empty list changes nothing.
void OnUpdateLanguageButtonClick(const std::vector<std::string>& languages, platform::Text* currentLanguageText);

// Shows the stored language's code ("en") on the label. The settings screen
// names the language beside it with an ordinary translated label
// ("Language-Name": "Русский" in the Russian table).
void UpdateCurrentLanguageText(platform::Text* currentLanguageText);

}  // namespace slidecoop::LanguageButton

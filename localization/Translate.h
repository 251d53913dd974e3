#pragma once
// Labels that fill themselves from the translation table and re-render when
// the language changes.
#include <string>

#include "platform/Object.h"
#include "platform/Widgets.h"

namespace slidecoop {

// A translated label: the text of Key, optionally with a number before or after it.
class Translate : public platform::ComponentOf<Translate> {
public:
    std::string Key;
    bool IsUpper = false;
    bool IsLeftAdditional = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void TranslateByKey();
    // The number shown with the text; negative shows none. Setting it renders.
    int Additional() const { return m_additional; }
    void Additional(int value) { SetAdditional(value); }
    void SetAdditional(int value);
    void ResetAddtitional();

private:
    int m_additional = -1;
    platform::Ref<platform::Text> m_textComponent;
};

// The version label: the "Version" format with the application's version.
class CurrentVersion : public platform::ComponentOf<CurrentVersion> {
public:
    // Taken from the same object when not set.
    platform::Ref<platform::Text> m_text;
    // What the label carries before it has ever been rendered.
    static constexpr const char* kSceneText = "Version 8.1.0";

    void OnEnable() override;
    void OnDisable() override;
    void Translate();
};

}  // namespace slidecoop

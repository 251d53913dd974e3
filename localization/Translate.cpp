#include "localization/Translate.h"

#include "localization/Localization.h"
#include "localization/TextFormat.h"
#include "platform/Scene.h"

namespace slidecoop {

void Translate::Awake() {
    m_textComponent = gameObject().GetComponent<platform::Text>();
    if (auto* text = m_textComponent.get()) text->text.clear();
}

void Translate::OnEnable() {
    Localization::Use().onUpdateLocalization.Subscribe(weak_from_this(), [this] { TranslateByKey(); });
    auto* text = m_textComponent.get();
    if (!text || text->text.empty()) TranslateByKey();
}

void Translate::OnDisable() {
    Localization::Use().onUpdateLocalization.Unsubscribe(weak_from_this());
    // Cleared so that showing the label again renders it in the language of that moment.
    if (auto* text = m_textComponent.get(); text && !text->text.empty()) text->text.clear();
}

void Translate::TranslateByKey() {
    try {
        if (!m_textComponent && IsAlive()) m_textComponent = gameObject().GetComponent<platform::Text>();
        auto* label = m_textComponent.get();
        if (!label) return;
        std::string text = Localization::Use().Translate(Key);
        if (m_additional >= 0) {
            std::string n = std::to_string(m_additional);
            text = IsLeftAdditional ? n + " " + text : text + " " + n;
        }
        if (IsUpper) text = ToUpperText(text);
        label->text = text;
    } catch (const std::exception& e) {
        // A label that cannot render keeps what it showed.
        if (IsAlive()) scene().LogError("the text of " + gameObject().name + " cannot be translated: " + e.what());
    }
}

void Translate::SetAdditional(int value) {
    m_additional = value;
    TranslateByKey();
}

void Translate::ResetAddtitional() {
    m_additional = -1;
    TranslateByKey();
}

void CurrentVersion::OnEnable() {
    if (!m_text) m_text = gameObject().GetComponent<platform::Text>();
    Localization::Use().onUpdateLocalization.Subscribe(weak_from_this(), [this] { Translate(); });
    // Only the text the scene gave it marks a label that has never rendered.
    if (auto* text = m_text.get(); text && text->text == kSceneText) Translate();
}

void CurrentVersion::OnDisable() { Localization::Use().onUpdateLocalization.Unsubscribe(weak_from_this()); }

void CurrentVersion::Translate() {
    try {
        auto* label = m_text.get();
        if (!label) return;
        std::string version;
        if (auto* app = scene().services().app) version = app->Version();
        label->text = FormatText(Localization::Use().Translate("Version"), {version});
    } catch (const std::exception& e) {
        // A broken format text leaves the label as it was.
        scene().LogError(std::string("the version label cannot be written: ") + e.what());
    }
}

}  // namespace slidecoop

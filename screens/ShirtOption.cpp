#include "screens/ShirtOption.h"

#include "audio/SoundManager.h"
#include "platform/Scene.h"
#include "save/SaveData.h"

namespace slidecoop {

std::optional<std::string> ShirtOption::Key(Mode mode) {
    switch (mode) {
        case Mode::Vibration:
            return std::string("vibration");
        case Mode::EnableSFX:
            return std::string("mute-sfx");
        case Mode::EnableMusic:
            return std::string("mute-music");
    }
    return std::nullopt;
}

bool ShirtOption::GetValue() const { return GetValue(m_toggle && m_toggle->isOn()); }

void ShirtOption::OnEnable() {
    if (!m_toggle) m_toggle = gameObject().GetComponent<platform::Toggle>();
    auto key = Key(m_mode);
    if (!key || !m_toggle || !SaveData::Use) return;
    // Showing the stored value is not a change by the player: nothing to write back.
    m_toggle->SetIsOnWithoutNotify(GetValue(SaveData::Use->GetBool(*key, Default(m_mode))));
}

void ShirtOption::UpdateValue() {
    auto key = Key(m_mode);
    if (!key || !m_toggle || !SaveData::Use) return;
    SaveData::Use->SetValue(*key, GetValue() ? "True" : "False");
    if (m_mode != Mode::EnableSFX) return;
    // Sounds that belong to scene objects keep their own player; tell each of
    // them now, hidden ones included, so none keeps the old setting.
    for (auto& sound : scene().root().GetComponentsInChildren<SoundManagerComponent>(true))
        if (sound) sound->UpdateMute();
}

}  // namespace slidecoop

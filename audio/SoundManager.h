#pragma once
// Music and sound effects. Every call goes through the static operations, so
// callers need no reference to the component: SoundManager::PlaySound("Win", 0.8f).
// Each clip plays on its own short-lived child object; a new music track fades
// in while the previous one fades out.
#include <memory>
#include <string>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace slidecoop {

class SoundManager : public platform::ComponentOf<SoundManager> {
public:
    // Resource paths are m_resourcesFolder/m_musicFolder/<name> and
    // m_resourcesFolder/m_soundsFolder/<name>.
    std::string m_resourcesFolder = "_Audio";
    std::string m_musicFolder = "Music";
    std::string m_soundsFolder = "Sfx";
    float m_smoothSpeed = 6;  // cross-fade speed per second
    std::string m_musicAudioMixer = "Music";
    std::string m_soundsAudioMixer = "Sfx";

    SoundManager() = default;
    SoundManager(const SoundManager&) = default;
    ~SoundManager() override;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override { Attenuation(); }
    // While one track fades out under the next.
    bool Animating() const override { return static_cast<bool>(m_lastMusicSource); }

    static void PlayMusic(const std::string& name, bool loop = false, float volume = 1);
    static void PlaySound(const std::string& name, float volume = 1);
    static void SetMuteMusic(bool mute);
    static void SetMuteSounds(bool mute);
    static void SetMusicVolume(float volume);

    void PlayMusicInternal(const std::string& name, bool loop);
    void PlaySoundInternal(const std::string& name);
    std::shared_ptr<platform::AsyncOperation> LoadAsync(const std::string& name);
    // One step of the cross-fade; runs every frame after all updates.
    void Attenuation();

    // Read access for the settings screen and tests.
    static SoundManager* instance() { return m_instance; }
    static bool muteMusic() { return m_muteMusic; }
    static bool muteSounds() { return m_muteSounds; }
    static float musicVolume() { return m_musicVolume; }
    static float soundsVolume() { return m_soundsVolume; }
    static platform::Ref<platform::AudioSource> currentMusicSource() { return m_currentMusicSource; }
    static platform::Ref<platform::AudioSource> lastMusicSource() { return m_lastMusicSource; }

private:
    platform::Routine GetMusicTrack(std::string name, bool loop);
    platform::Routine GetSoundEffect(std::string name);
    platform::Ref<platform::AudioSource> CreatePlayer(const std::string& objectName, const std::string& clip,
                                                      const std::string& group, bool loop, bool mute, float volume);

    static thread_local float m_musicVolume;
    static thread_local float m_soundsVolume;
    static thread_local bool m_muteMusic;
    static thread_local bool m_muteSounds;
    static thread_local SoundManager* m_instance;
    static thread_local platform::Ref<platform::AudioSource> m_lastMusicSource;
    static thread_local platform::Ref<platform::AudioSource> m_currentMusicSource;
};

// A sound that belongs to one object and follows the sound-effect mute setting.
class SoundManagerComponent : public platform::ComponentOf<SoundManagerComponent> {
public:
    std::string m_audioMixer = "Sfx";
    std::string m_sound;  // clip resource path, e.g. "_Audio/Sfx/Click"
    bool m_loop = false;
    float m_volume = 1;

    void Start() override;
    // Re-reads "mute-sfx"; the sound-effects toggle calls it on every such component.
    void UpdateMute();
    platform::Ref<platform::AudioSource> audioSource() const { return m_audioSource; }

private:
    bool StoredMute() const;
    platform::Ref<platform::AudioSource> m_audioSource;
};

// Plays a named sound effect when the button it sits on is pressed. It binds
// itself to the Button of its object when it wakes, so the scene only adds it
// (after the Button) and sets the name; copies of templates bind their own button.
class SoundManagerComponentUI : public platform::ComponentOf<SoundManagerComponentUI> {
public:
    std::string m_soundName;
    float volume = 0.3f;

    void Awake() override;
    void PlaySound();
};

}  // namespace slidecoop

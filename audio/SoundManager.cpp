/*
 * Turns requests by name into playing audio sources, for music and for sound effects. The static
 * calls store volume and mute in per-thread state, then pass the name to the registered instance,
 * whose coroutines wait for the clip to load before creating a player. Music moves through two
 * shared references, the current track and the one fading out, which Attenuation steps each frame
 * until the old one is destroyed. Requests made before Awake has registered an instance play
 * nothing, though their volume is kept. The two smaller components play an object's own sound and
 * a button's click.
 */
#include "audio/SoundManager.h"

#include <algorithm>

#include "platform/Scene.h"
#include "save/SaveData.h"

namespace slidecoop {

thread_local float SoundManager::m_musicVolume = 1;
thread_local float SoundManager::m_soundsVolume = 1;
thread_local bool SoundManager::m_muteMusic = false;
thread_local bool SoundManager::m_muteSounds = false;
thread_local SoundManager* SoundManager::m_instance = nullptr;
thread_local platform::Ref<platform::AudioSource> SoundManager::m_lastMusicSource;
thread_local platform::Ref<platform::AudioSource> SoundManager::m_currentMusicSource;

SoundManager::~SoundManager() {
    // Clears the registration only if it is still this object's, so a manager that woke later
    // stays registered.
    if (m_instance == this) m_instance = nullptr;
}

void SoundManager::Awake() { m_instance = this; }

void SoundManager::OnDestroy() {
    if (m_instance == this) m_instance = nullptr;
}

// ---- static operations ----

void SoundManager::PlayMusic(const std::string& name, bool loop, float volume) {
    // Stored before the track has loaded, because GetMusicTrack and Attenuation read it in later
    // frames.
    m_musicVolume = volume;
    if (m_instance) m_instance->PlayMusicInternal(name, loop);
}

void SoundManager::PlaySound(const std::string& name, float volume) {
    m_soundsVolume = volume;
    if (m_instance) m_instance->PlaySoundInternal(name);
}

void SoundManager::SetMuteMusic(bool mute) {
    m_muteMusic = mute;
    if (auto* source = m_currentMusicSource.get()) source->SetMute(mute);
}

// Read when an effect's player is created, so effects already playing keep the mute state they
// started with.
void SoundManager::SetMuteSounds(bool mute) { m_muteSounds = mute; }

void SoundManager::SetMusicVolume(float volume) {
    // This is also the target of a running cross-fade; changing only the source would let
    // Attenuation pull it back to the old volume.
    m_musicVolume = volume;
    if (auto* source = m_currentMusicSource.get()) source->SetVolume(volume);
}

// ---- loading and playing ----

void SoundManager::PlayMusicInternal(const std::string& name, bool loop) {
    if (name.empty() || !IsAlive()) return;
    StartCoroutine(GetMusicTrack(name, loop));
}

void SoundManager::PlaySoundInternal(const std::string& name) {
    if (name.empty() || !IsAlive()) return;
    StartCoroutine(GetSoundEffect(name));
}

std::shared_ptr<platform::AsyncOperation> SoundManager::LoadAsync(const std::string& name) {
    std::string path = m_resourcesFolder + "/" + name;
    if (auto* resources = scene().services().resources) return resources->LoadClipAsync(path);
    // An operation that is already done and carries an error makes the waiting coroutines skip
    // their loop and leave without creating a player.
    auto failed = std::make_shared<platform::AsyncOperation>();
    failed->done = true;
    failed->error = "NoResources";
    return failed;
}

platform::Ref<platform::AudioSource> SoundManager::CreatePlayer(const std::string& objectName, const std::string& clip,
                                                                const std::string& group, bool loop, bool mute,
                                                                float volume) {
    auto object = scene().CreateObject(objectName, gameObjectRef());
    auto source = object->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    source->SetGroup(group);
    source->SetLoop(loop);
    source->SetMute(mute);
    source->SetVolume(volume);
    source->SetClip(clip);
    // Comes last so that the clip starts with its group, loop, mute and volume already applied.
    source->Play();
    return source;
}

// The name is taken by value because the coroutine outlives the call that started it.
platform::Routine SoundManager::GetMusicTrack(std::string name, bool loop) {
    std::string track = m_musicFolder + "/" + name;
    auto request = LoadAsync(track);
    while (!request->done) co_await platform::Wait::NextFrame();
    // A failed load leaves the current track playing and both references untouched.
    if (!request->error.empty()) co_return;

    // A track still fading out when yet another one starts would otherwise
    // keep playing at whatever volume it had reached.
    if (auto* fading = m_lastMusicSource.get()) scene().Destroy(fading->gameObjectRef());
    m_lastMusicSource = m_currentMusicSource;
    bool hasPrevious = static_cast<bool>(m_lastMusicSource);
    // With a previous track the new one starts silent and Attenuation raises it. Without one,
    // Attenuation returns early and would never raise it, so it starts at full volume.
    m_currentMusicSource = CreatePlayer(name + " (Music Track)", m_resourcesFolder + "/" + track, m_musicAudioMixer,
                                        loop, m_muteMusic, hasPrevious ? 0.f : m_musicVolume);
}

platform::Routine SoundManager::GetSoundEffect(std::string name) {
    std::string sound = m_soundsFolder + "/" + name;
    auto request = LoadAsync(sound);
    while (!request->done) co_await platform::Wait::NextFrame();
    if (!request->error.empty()) co_return;

    std::string clip = m_resourcesFolder + "/" + sound;
    // The volume of the moment the clip starts, not of the request.
    auto source = CreatePlayer(name + " (Sound Effect)", clip, m_soundsAudioMixer, false, m_muteSounds, m_soundsVolume);
    // Held across the wait and tested afterwards, since the object may be gone by then.
    auto object = source->gameObjectRef();
    auto* resources = scene().services().resources;
    float length = resources ? resources->ClipLength(clip) : 0;
    if (length > 0) {
        co_await platform::Wait::Seconds(length);
    } else {
        // A backend that cannot tell the length still tells when the clip ends.
        // (The wait is a named local: g++ 12 destroys a co_await temporary
        // that owns captures twice.)
        auto ended = platform::Wait::Until([source] { return !source || !source->isPlaying(); });
        co_await ended;
    }
    if (object) scene().Destroy(object);
}

void SoundManager::Attenuation() {
    auto* previous = m_lastMusicSource.get();
    if (!previous || previous->gameObject().isDestroyed()) {
        m_lastMusicSource = nullptr;
        return;
    }
    // At speed 6 and a frame of 1/60 s, t is 0.1, so an old track at volume 1 goes to 0.9, then
    // 0.81, and drops below 0.05 on the 29th step. A frame of 0.5 s would give 3; the clamp to 1
    // lands on the target instead of overshooting it.
    float t = std::clamp(m_smoothSpeed * scene().deltaTime(), 0.f, 1.f);
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    previous->SetVolume(lerp(previous->volume(), 0));
    if (auto* current = m_currentMusicSource.get()) current->SetVolume(lerp(current->volume(), m_musicVolume));
    if (previous->volume() < 0.05f) {
        previous->SetVolume(0);
        scene().Destroy(previous->gameObjectRef());
        m_lastMusicSource = nullptr;
    }
}

// ---- per-object sound ----

bool SoundManagerComponent::StoredMute() const { return SaveData::Use && SaveData::Use->GetBool("mute-sfx"); }

void SoundManagerComponent::Start() {
    m_audioSource = gameObject().AddComponent<platform::AudioSource>();
    auto* source = m_audioSource.get();
    if (!source) return;
    source->playOnAwake = false;
    source->SetClip(m_sound);
    source->SetGroup(m_audioMixer);
    source->SetLoop(m_loop);
    // A muted sound is still started, so UpdateMute can make it audible later without restarting
    // it.
    source->SetMute(StoredMute());
    source->SetVolume(m_volume);
    source->Play();
}

void SoundManagerComponent::UpdateMute() {
    if (auto* source = m_audioSource.get()) source->SetMute(StoredMute());
}

// ---- button sound ----

void SoundManagerComponentUI::Awake() {
    if (auto button = gameObject().GetComponent<platform::Button>()) {
        // The handler holds a weak reference, so the button does not keep this component alive and
        // a press after it is gone does nothing.
        platform::Ref<SoundManagerComponentUI> self(std::weak_ptr<SoundManagerComponentUI>(
            std::static_pointer_cast<SoundManagerComponentUI>(shared_from_this())));
        button->onClick.push_back([self] {
            if (auto* ui = self.get()) ui->PlaySound();
        });
    }
}

void SoundManagerComponentUI::PlaySound() {
    // Returning here also leaves the shared effects volume alone, which the static PlaySound would
    // overwrite even for an empty name.
    if (m_soundName.empty()) return;
    SoundManager::PlaySound(m_soundName, volume);
}

}  // namespace slidecoop

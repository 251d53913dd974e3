/*
 * Runs the widgets' input, effects and sound against the scene that owns them. Presses pass
 * through the input checks, are recorded, then reach the handlers; effects keep their own timing,
 * which Animating exposes and Advance moves on. Scene and service access is guarded by IsAlive, so
 * a detached widget still updates its own fields but records nothing. Audio settings live in the
 * component and are mirrored to a backend player that exists from Awake to OnDestroy.
 */
#include "platform/Widgets.h"

#include "platform/Scene.h"

namespace slidecoop::platform {

std::string Image::fadeName() const { return IsAlive() ? gameObject().name : ""; }
std::string Text::fadeName() const { return IsAlive() ? gameObject().name : ""; }
std::string CanvasGroup::fadeName() const { return IsAlive() ? gameObject().name : ""; }

// Counts character starts and cuts just before the 1001st, so 1001 ASCII letters become the first
// 1000 plus the ellipsis. 600 two-byte characters pass the byte check at 1200 bytes, but the loop
// ends at 600 and the text stays whole.
std::optional<std::string> CutLabel(const std::string& text) {
    if (text.size() <= kMaxLabelLength) return std::nullopt;  // fewer bytes than the bound: fewer characters too
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // UTF-8 continuation bytes look like 10xxxxxx; in C3 A9 only C3 counts, so a cut never
        // splits a character.
        const bool starts = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (starts && characters++ == kMaxLabelLength) return text.substr(0, at) + "\u2026";
    }
    return std::nullopt;
}

bool AcceptsInput(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    // The walk starts at the object itself, so its own group counts too; a disabled group blocks
    // nothing.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

bool Button::Press() {
    if (!IsAlive() || !interactable || !enabled() || !AcceptsInput(gameObject())) return false;
    // Recorded before the handlers run, so the press precedes whatever they record.
    scene().Record_({0, "press", gameObject().name, "", {}, 0, 0});
    auto handlers = onClick;  // a handler may rewire the button
    for (auto& h : handlers)
        if (h) h();
    return true;
}

void Toggle::SetIsOn(bool on) {
    if (m_isOn == on) return;
    // Stored before notifying: a handler that sets the same value again returns at once instead of
    // recursing.
    m_isOn = on;
    if (IsAlive()) scene().Record_({0, "toggle", gameObject().name, on ? "on" : "off", {}, 0, 0});
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(on);
}

bool Toggle::Press() {
    if (!IsAlive() || !interactable || !AcceptsInput(gameObject())) return false;
    SetIsOn(!m_isOn);
    return true;
}

void Animator::SetTrigger(const std::string& name) {
    m_triggers.push_back(name);
    if (IsAlive()) scene().Record_({0, "trigger", gameObject().name, name, {}, 0, 0});
    if (onTrigger) onTrigger(*this, name);
}

void ParticleEffect::Play() {
    // Counts requests, including those that draw nothing.
    ++m_plays;
    // With reduced motion a burst is left out.
    if (!IsAlive() || scene().reducedMotion) return;
    m_lastPlay = scene().time();
    scene().Record_({0, "particle", gameObject().name, "", {}, 0, 0});
}

bool ParticleEffect::Animating() const {
    // A negative m_lastPlay means no burst yet. One played at 2.0 with lifetime 0.6 animates until
    // 2.6.
    return m_lastPlay >= 0 && IsAlive() && scene().time() - m_lastPlay < lifetime;
}

void FrameAnimation::Play(const AnimationClip& clip, float speed) {
    m_clip = clip;
    m_speed = speed;
    m_elapsed = 0;
    // An empty clip never plays, so Advance can rely on at least one frame.
    m_playing = !clip.frames.empty();
    if (!IsAlive()) return;
    scene().Record_({0, "animation", gameObject().name, clip.name, {}, speed});
    if (m_playing)
        if (auto img = gameObject().GetComponent<Image>()) img->sprite = clip.frames.front();
}

void FrameAnimation::Advance(float dt) {
    if (!m_playing || !IsAlive()) return;
    m_elapsed += dt * m_speed;
    // At 12 frames a second and speed 1, 0.25 seconds elapsed gives frame 3.
    size_t frame = static_cast<size_t>(m_elapsed * m_clip.frameRate);
    if (frame >= m_clip.frames.size()) {
        frame = m_clip.frames.size() - 1;
        m_playing = false;  // clips hold their last frame
    }
    if (auto img = gameObject().GetComponent<Image>()) img->sprite = m_clip.frames[frame];
}

// ---- audio player ----

AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o),
      playOnAwake(o.playOnAwake),
      m_clip(o.m_clip),
      m_group(o.m_group),
      m_loop(o.m_loop),
      m_mute(o.m_mute),
      m_volume(o.m_volume) {}

AudioSource::~AudioSource() {
    // The player normally goes in OnDestroy; a scene torn down whole skips it.
    if (m_player >= 0 && IsAlive())
        if (auto* a = audio()) a->DestroyPlayer(m_player);
}

IAudio* AudioSource::audio() const { return IsAlive() ? scene().services().audio : nullptr; }

// Hands over the settings stored so far before any playback starts. Without an audio service
// m_player stays -1 and later calls skip the backend.
void AudioSource::Awake() {
    auto* a = audio();
    if (!a) return;
    m_player = a->CreatePlayer();
    a->SetClip(m_player, m_clip);
    a->SetGroup(m_player, m_group);
    a->SetLoop(m_player, m_loop);
    a->SetMute(m_player, m_mute);
    a->SetVolume(m_player, m_volume);
    if (playOnAwake) a->Play(m_player);
}

void AudioSource::OnDestroy() {
    if (auto* a = audio(); a && m_player >= 0) a->DestroyPlayer(m_player);
    // Keeps the destructor from destroying the same player again.
    m_player = -1;
}

// The field is stored even when there is no player, so a value set before Awake is applied there.
#define SLIDECOOP_AUDIO_SETTER(Name, field, Type, call)                  \
    void AudioSource::Name(Type v) {                                     \
        field = v;                                                       \
        if (auto* a = audio(); a && m_player >= 0) a->call(m_player, v); \
    }
SLIDECOOP_AUDIO_SETTER(SetClip, m_clip, const std::string&, SetClip)
SLIDECOOP_AUDIO_SETTER(SetGroup, m_group, const std::string&, SetGroup)
SLIDECOOP_AUDIO_SETTER(SetLoop, m_loop, bool, SetLoop)
SLIDECOOP_AUDIO_SETTER(SetMute, m_mute, bool, SetMute)
SLIDECOOP_AUDIO_SETTER(SetVolume, m_volume, float, SetVolume)
#undef SLIDECOOP_AUDIO_SETTER

void AudioSource::Play() {
    // Unlike the settings, a call before Awake is not remembered.
    if (auto* a = audio(); a && m_player >= 0) a->Play(m_player);
}
void AudioSource::Stop() {
    if (auto* a = audio(); a && m_player >= 0) a->Stop(m_player);
}
bool AudioSource::isPlaying() const {
    auto* a = audio();
    return a && m_player >= 0 && a->IsPlaying(m_player);
}

}  // namespace slidecoop::platform

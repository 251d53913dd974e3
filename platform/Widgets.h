#pragma once
// The widgets and effects the game puts on scene objects. Each records what it
// did in the scene's records so tests and tools can see it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace slidecoop::platform {

// A sprite by resource name ("_Grounds/Green"), drawn centred on its object.
class Image : public ComponentOf<Image>, public Fadable {
public:
    std::string sprite;
    Color color;
    Vec2 size{100, 100};  // canvas units at scale 1
    bool raycastTarget = false;

    float alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    std::string fadeName() const override;
};

class Text : public ComponentOf<Text>, public Fadable {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 48;
    Color color{0.2f, 0.2f, 0.2f, 1};
    Vec2 size{600, 100};
    Align align = Align::Center;
    bool bold = false;

    float alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    std::string fadeName() const override;
};

// The longest label drawn, in characters. Laying out a text costs more than
// its length (a wrapped label of 10^5 characters takes seconds and hundreds
// of megabytes), and the game's own labels stay under 200 characters.
inline constexpr std::size_t kMaxLabelLength = 1000;
// A label as it is drawn: cut to kMaxLabelLength characters (UTF-8 code
// points, never inside one) and ended with an ellipsis; nothing when the
// text is short enough to be drawn as it is.
std::optional<std::string> CutLabel(const std::string& text);

// Alpha and interactivity for a whole subtree.
class CanvasGroup : public ComponentOf<CanvasGroup>, public Fadable {
public:
    float alphaValue = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const override { return alphaValue; }
    void SetAlpha(float a) override { alphaValue = a; }
    std::string fadeName() const override;
};

// True when the object and every canvas group above it let input through.
bool AcceptsInput(const GameObject& object);

class Button : public ComponentOf<Button> {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    // A press as the player makes it: refused (false) while the button is not
    // interactable, inactive or under a non-interactable canvas group.
    bool Press();
};

class Toggle : public ComponentOf<Toggle> {
public:
    std::vector<std::function<void(bool)>> onValueChanged;
    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);  // notifies when the value changes
    void SetIsOnWithoutNotify(bool on) { m_isOn = on; }
    bool interactable = true;
    bool Press();

private:
    bool m_isOn = true;
};

// Named triggers for authored animations (screens popping in, buttons wobbling).
class Animator : public ComponentOf<Animator> {
public:
    void SetTrigger(const std::string& name);
    const std::vector<std::string>& triggers() const { return m_triggers; }
    // The backend may react to a trigger (e.g. play a scale pop).
    std::function<void(Animator&, const std::string&)> onTrigger;

private:
    std::vector<std::string> m_triggers;
};

// A burst of sprites from the object's position.
class ParticleEffect : public ComponentOf<ParticleEffect> {
public:
    std::string sprite;  // none: nothing is drawn
    Color color;
    int count = 12;
    float lifetime = 0.6f;
    float speed = 300;
    void Play();
    int playCount() const { return m_plays; }
    double lastPlayTime() const { return m_lastPlay; }
    // While the last burst is in the air.
    bool Animating() const override;

private:
    int m_plays = 0;
    double m_lastPlay = -1;
};

struct AnimationClip {
    std::string name;
    std::vector<std::string> frames;  // sprite names
    float frameRate = 12;
};

// Plays a clip of sprites on the Image of the same object.
class FrameAnimation : public ComponentOf<FrameAnimation> {
public:
    void Play(const AnimationClip& clip, float speed);
    bool isPlaying() const { return m_playing; }
    bool Animating() const override { return m_playing; }
    const std::string& clipName() const { return m_clip.name; }
    void Advance(float dt);

private:
    AnimationClip m_clip;
    float m_speed = 1;
    float m_elapsed = 0;
    bool m_playing = false;
};

// An audio player on a scene object, played by the backend's audio service.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;
    void Awake() override;
    void OnDestroy() override;

    const std::string& clip() const { return m_clip; }
    void SetClip(const std::string& clip);
    const std::string& group() const { return m_group; }
    void SetGroup(const std::string& group);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);
    bool mute() const { return m_mute; }
    void SetMute(bool mute);
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    bool playOnAwake = false;
    void Play();
    void Stop();
    bool isPlaying() const;

private:
    IAudio* audio() const;
    int m_player = -1;
    std::string m_clip, m_group;
    bool m_loop = false, m_mute = false;
    float m_volume = 1;
};

}  // namespace slidecoop::platform

#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#ifdef SLIDECOOP_QUIET_ALSA
#include <alsa/asoundlib.h>
#endif

namespace slidecoop::platform::sdl {

namespace {
// Clips longer than this (the music: some 60 ms of decoding, half a second in
// a phone's browser, and megabytes of samples) are streamed when they loop,
// else decoded in the background so that the frame asking for one is not
// held up; sound effects are a few kilobytes, decode at once and start on
// the frame they are asked for.
constexpr std::uintmax_t kBackgroundBytes = 64 * 1024;

#ifdef SLIDECOOP_QUIET_ALSA
// ALSA writes every step of a failed search for a device to stderr itself,
// some eight lines; the one line the mixer logs says what matters.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// SDL's own start of the sound system and the mixer's opening of the device.
bool OpenDevice() {
#ifdef SLIDECOOP_QUIET_ALSA
    snd_lib_error_set_handler(IgnoreAlsaError);
#endif
    const bool open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                      Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
#ifdef SLIDECOOP_QUIET_ALSA
    snd_lib_error_set_handler(nullptr);  // ALSA's own reports again, once a device is open
#endif
    return open;
}
}  // namespace

struct MixerAudio::Decoding {
    std::string file;
    SDL_Thread* thread = nullptr;
    SDL_atomic_t finished{};
    Mix_Chunk* chunk = nullptr;  // written by the thread, read once finished
    std::string error;
    std::vector<std::shared_ptr<AsyncOperation>> operations;

    static int Run(void* self) {
        auto* d = static_cast<Decoding*>(self);
        d->chunk = Mix_LoadWAV(d->file.c_str());
        if (!d->chunk) d->error = Mix_GetError();
        SDL_AtomicSet(&d->finished, 1);
        return 0;
    }
};

MixerAudio::MixerAudio(FolderResources& resources, ILog& log) : m_resources(resources), m_log(log) {}

void MixerAudio::Open() {
    if (m_tried) return;
    m_tried = true;
    Mix_Init(MIX_INIT_OGG);
    if (!OpenDevice()) {
        m_log.Info(std::string("no sound device, playing silently: ") + SDL_GetError());
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_open = true;
    // The players made so far get their channels now; the music among them
    // starts once its clip is decoded (in the background, like any music).
    m_channels = static_cast<int>(m_players.size());
    Mix_AllocateChannels(m_channels);
    int channel = 0;
    for (auto& [id, p] : m_players) {
        p.channel = channel++;
        Apply(p);
        if (p.playing && p.loop && !p.clip.empty() && !Stream(id, p)) {
            p.waiting = true;
            StartDecoding(p.clip);
        }
    }
    StartWaiting();
}

void MixerAudio::OpenNow() { Open(); }

MixerAudio::~MixerAudio() {
    for (auto& [clip, d] : m_decoding) {
        SDL_WaitThread(d->thread, nullptr);
        if (d->chunk) Mix_FreeChunk(d->chunk);
    }
    if (m_open) {
        Mix_HaltChannel(-1);
        if (m_music) Mix_FreeMusic(m_music);
        for (auto& [clip, chunk] : m_chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (m_tried) Mix_Quit();
}

MixerAudio::Player* MixerAudio::Find(int player) {
    auto it = m_players.find(player);
    return it == m_players.end() ? nullptr : &it->second;
}
const MixerAudio::Player* MixerAudio::Find(int player) const {
    auto it = m_players.find(player);
    return it == m_players.end() ? nullptr : &it->second;
}

Mix_Chunk* MixerAudio::Chunk(const std::string& clip) {
    if (!m_open || clip.empty()) return nullptr;
    // Played before its background decoding was taken in: wait for it.
    if (auto it = m_decoding.find(clip); it != m_decoding.end()) {
        Finish(clip, *it->second);
        m_decoding.erase(it);
    }
    if (auto it = m_chunks.find(clip); it != m_chunks.end()) return it->second;
    if (m_failed.count(clip) || Coming(clip)) return nullptr;
    // The mixer's decoders are not safe to run on two threads at once (a
    // sound effect decoded here while the music decodes in the background
    // made one of them fail now and then): let the background ones end first.
    while (!m_decoding.empty()) {
        auto it = m_decoding.begin();
        Finish(it->first, *it->second);
        m_decoding.erase(it);
    }
    Mix_Chunk* chunk = nullptr;
    if (auto file = m_resources.Resolve(clip)) chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) {
        m_failed.insert(clip);
        m_log.Error("sound cannot be loaded: " + clip + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    m_chunks[clip] = chunk;
    return chunk;
}

bool MixerAudio::Coming(const std::string& clip) const { return clipsComing && !m_resources.Resolve(clip); }

void MixerAudio::ClipsArrived() {
    clipsComing = false;
    StartWaiting();
}

bool MixerAudio::Preload(const std::string& clip) {
    if (!m_resources.Resolve(clip)) return false;
    return !m_open || StreamFree(clip) || Chunk(clip) != nullptr;
}

bool MixerAudio::Long(const std::string& clip) const {
    auto file = m_resources.Resolve(clip);
    std::error_code ec;
    return file && std::filesystem::file_size(*file, ec) > kBackgroundBytes && !ec;
}

bool MixerAudio::Stream(int id, Player& p) {
    const bool mine = m_streamPlayer == id;
    if (!p.loop || !(mine ? m_open && Long(p.clip) : StreamFree(p.clip))) return false;
    if (m_musicClip != p.clip) {
        if (m_music) Mix_FreeMusic(m_music);
        auto file = m_resources.Resolve(p.clip);
        m_music = file ? Mix_LoadMUS(file->string().c_str()) : nullptr;
        m_musicClip = m_music ? p.clip : "";
        if (!m_music) return false;  // a channel tries it then
    }
    m_streamPlayer = id;
    p.streamed = true;
    Apply(p);
    Mix_PlayMusic(m_music, -1);
    return true;
}

void MixerAudio::EndStream(Player& p) {
    if (!p.streamed) return;
    p.streamed = false;
    m_streamPlayer = 0;
    Mix_HaltMusic();
}

MixerAudio::Decoding* MixerAudio::StartDecoding(const std::string& clip) {
    if (!m_open || clip.empty() || m_chunks.count(clip) || m_failed.count(clip)) return nullptr;
    if (auto it = m_decoding.find(clip); it != m_decoding.end()) return it->second.get();
    if (!Long(clip)) return nullptr;
    auto d = std::make_unique<Decoding>();
    d->file = m_resources.Resolve(clip)->string();
    d->thread = SDL_CreateThread(&Decoding::Run, "clip decoding", d.get());
    if (!d->thread) return nullptr;  // decoded at once then
    return m_decoding.emplace(clip, std::move(d)).first->second.get();
}

bool MixerAudio::PreloadInBackground(const std::string& clip, const std::shared_ptr<AsyncOperation>& operation) {
    if (StreamFree(clip)) return false;
    Decoding* d = StartDecoding(clip);
    if (!d) return false;
    d->operations.push_back(operation);
    return true;
}

void MixerAudio::Finish(const std::string& clip, Decoding& d) {
    SDL_WaitThread(d.thread, nullptr);
    d.thread = nullptr;
    if (d.chunk) {
        m_chunks[clip] = d.chunk;
    } else {
        m_failed.insert(clip);
        m_log.Error("sound cannot be loaded: " + clip + " (" + d.error + ")");
    }
    for (auto& operation : d.operations) {
        if (!d.chunk) operation->error = "CannotDecode";
        operation->done = true;
    }
}

void MixerAudio::Poll() {
    if (!m_tried && !held) {
        // The first frame goes without sound: opening the device would hold it up.
        if (++m_polls >= 2) Open();
    }
    bool finished = false;
    for (auto it = m_decoding.begin(); it != m_decoding.end();) {
        if (SDL_AtomicGet(&it->second->finished)) {
            Finish(it->first, *it->second);
            it = m_decoding.erase(it);
            finished = true;
        } else {
            ++it;
        }
    }
    if (finished) StartWaiting();
}

// Starts the players that waited for the device or for their clip, once
// their clip is decoded.
void MixerAudio::StartWaiting() {
    for (auto& [id, p] : m_players) {
        if (!p.waiting || m_decoding.count(p.clip) || Coming(p.clip)) continue;
        p.waiting = false;
        if (Stream(id, p)) continue;
        Mix_Chunk* chunk = Chunk(p.clip);
        if (!chunk) continue;
        Apply(p);
        Mix_PlayChannel(p.channel, chunk, p.loop ? -1 : 0);
    }
}

int MixerAudio::CreatePlayer() {
    int id = m_next++;
    Player p;
    if (m_open) {
        if (!m_freeChannels.empty()) {
            p.channel = m_freeChannels.back();
            m_freeChannels.pop_back();
        } else {
            p.channel = m_channels++;
            Mix_AllocateChannels(m_channels);
        }
        Mix_Volume(p.channel, MIX_MAX_VOLUME);
    }
    m_players[id] = p;
    return id;
}

void MixerAudio::DestroyPlayer(int player) {
    auto* p = Find(player);
    if (!p) return;
    EndStream(*p);
    if (p->channel >= 0) {
        Mix_HaltChannel(p->channel);
        m_freeChannels.push_back(p->channel);
    }
    m_players.erase(player);
}

int MixerAudio::MixerVolume(const Player& p) const {
    if (p.mute) return 0;
    float group = 1;
    if (auto it = m_groupVolume.find(p.group); it != m_groupVolume.end()) group = it->second;
    return static_cast<int>(std::lround(std::clamp(p.volume * group, 0.f, 1.f) * MIX_MAX_VOLUME));
}

void MixerAudio::Apply(const Player& p) {
    if (p.streamed)
        Mix_VolumeMusic(MixerVolume(p));
    else if (p.channel >= 0)
        Mix_Volume(p.channel, MixerVolume(p));
}

int MixerAudio::ChannelVolume(int player) const {
    auto* p = Find(player);
    return p ? MixerVolume(*p) : 0;
}

void MixerAudio::SetClip(int player, const std::string& clip) {
    if (auto* p = Find(player)) p->clip = clip;
}
void MixerAudio::SetGroup(int player, const std::string& group) {
    if (auto* p = Find(player)) {
        p->group = group;
        Apply(*p);
    }
}
void MixerAudio::SetLoop(int player, bool loop) {
    // Takes effect at the next Play: a mixer channel cannot change its loop count.
    if (auto* p = Find(player)) p->loop = loop;
}
void MixerAudio::SetMute(int player, bool mute) {
    if (auto* p = Find(player)) {
        p->mute = mute;
        Apply(*p);
    }
}
void MixerAudio::SetVolume(int player, float volume) {
    if (auto* p = Find(player)) {
        p->volume = volume;
        Apply(*p);
    }
}

void MixerAudio::Play(int player) {
    auto* p = Find(player);
    if (!p) return;
    // A silent one-shot is over at once; one asked for before the device
    // opened is not heard at all, while music waits for it.
    p->playing = p->loop;
    p->waiting = p->loop && Coming(p->clip);
    if (!p->loop) EndStream(*p);
    if (p->loop && !p->waiting && Stream(player, *p)) return;
    Mix_Chunk* chunk = Chunk(p->clip);
    if (!chunk || p->channel < 0) return;
    Apply(*p);
    Mix_PlayChannel(p->channel, chunk, p->loop ? -1 : 0);
}

void MixerAudio::Stop(int player) {
    auto* p = Find(player);
    if (!p) return;
    p->playing = false;
    p->waiting = false;
    EndStream(*p);
    if (p->channel >= 0) Mix_HaltChannel(p->channel);
}

bool MixerAudio::IsPlaying(int player) {
    auto* p = Find(player);
    if (!p) return false;
    if (p->streamed) return Mix_PlayingMusic() != 0;
    if (p->channel < 0 || p->waiting) return p->playing;
    return Mix_Playing(p->channel) != 0;
}

void MixerAudio::SetGroupVolume(const std::string& group, float volume) {
    m_groupVolume[group] = volume;
    for (auto& [id, p] : m_players)
        if (p.group == group) Apply(p);
}

}  // namespace slidecoop::platform::sdl

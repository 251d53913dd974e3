#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace slidecoop::platform::sdl {

MixerAudio::MixerAudio(FolderResources& resources, ILog& log) : m_resources(resources), m_log(log) {
    Mix_Init(MIX_INIT_OGG);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        m_open = true;
        Mix_AllocateChannels(0);
    } else {
        m_log.Info(std::string("no sound device, playing silently: ") + SDL_GetError());
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

MixerAudio::~MixerAudio() {
    if (m_open) {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : m_chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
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
    if (auto it = m_chunks.find(clip); it != m_chunks.end()) return it->second;
    if (m_failed.count(clip)) return nullptr;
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

bool MixerAudio::Preload(const std::string& clip) {
    if (!m_resources.Resolve(clip)) return false;
    return !m_open || Chunk(clip) != nullptr;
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
    if (p.channel >= 0) Mix_Volume(p.channel, MixerVolume(p));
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
    p->playing = p->loop;  // a silent one-shot is over at once
    Mix_Chunk* chunk = Chunk(p->clip);
    if (!chunk || p->channel < 0) return;
    Apply(*p);
    Mix_PlayChannel(p->channel, chunk, p->loop ? -1 : 0);
}

void MixerAudio::Stop(int player) {
    auto* p = Find(player);
    if (!p) return;
    p->playing = false;
    if (p->channel >= 0) Mix_HaltChannel(p->channel);
}

bool MixerAudio::IsPlaying(int player) {
    auto* p = Find(player);
    if (!p) return false;
    if (p->channel < 0) return p->playing;
    return Mix_Playing(p->channel) != 0;
}

void MixerAudio::SetGroupVolume(const std::string& group, float volume) {
    m_groupVolume[group] = volume;
    for (auto& [id, p] : m_players)
        if (p.group == group) Apply(p);
}

}  // namespace slidecoop::platform::sdl

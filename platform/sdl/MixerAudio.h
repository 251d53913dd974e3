#pragma once
// Sound through SDL_mixer. A looping long clip (the music) is streamed by the
// mixer's music stream, decoded a little at a time as it plays; every other
// player has a mixer channel of its own, so a second music player can play
// while one fades into the other. The clips of the channels are decoded once
// and kept, so playing one never waits for the disk. Without a sound device
// everything keeps working, silently.
//
// The device opens on the second frame's Poll, so that opening it does not
// hold the first frame up. Until then players keep their settings and music
// that is to be playing starts once the device is open; sound effects asked
// for before are not heard.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/FolderResources.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace slidecoop::platform::sdl {

class MixerAudio : public IAudio {
public:
    MixerAudio(FolderResources& resources, ILog& log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // No sound device open (yet, or for good).
    bool silent() const { return !m_open; }
    // Opens the device now rather than on the second frame; for programs
    // that want sound from the start.
    void OpenNow();
    // Decodes a clip ahead of its first play (a clip to be streamed is only
    // looked for). False when it cannot be had.
    bool Preload(const std::string& clip);
    // Starts decoding a long clip (the music) on a thread of its own; `done`
    // is set on the operation by the Poll that finds it finished. False when
    // the clip is to be had at once instead: a short one, one already
    // decoded, one the music stream will play, no sound device, or no
    // threads to decode on.
    bool PreloadInBackground(const std::string& clip, const std::shared_ptr<AsyncOperation>& operation);
    // Opens the device on the second frame, takes in the clips decoded in
    // the background and starts the music that waited for either; once a
    // frame.
    void Poll();
    // While held, the device stays closed and its frames are not counted:
    // the browser's page holds it until its first whole picture is shown,
    // since opening it starts the music, decoded on the page's only thread.
    bool held = false;
    // The clips are still on their way (the browser's page fetches the
    // sounds after the first board): a clip that cannot be found yet is not
    // reported; music asked for waits for it, effects are not heard.
    // ClipsArrived ends the wait and starts that music.
    bool clipsComing = false;
    void ClipsArrived();
    // A clip that is not there yet but still coming.
    bool Coming(const std::string& clip) const;

    int CreatePlayer() override;
    void DestroyPlayer(int player) override;
    void SetClip(int player, const std::string& clip) override;
    void SetGroup(int player, const std::string& group) override;
    void SetLoop(int player, bool loop) override;
    void SetMute(int player, bool mute) override;
    void SetVolume(int player, float volume) override;
    void Play(int player) override;
    void Stop(int player) override;
    bool IsPlaying(int player) override;
    void SetGroupVolume(const std::string& group, float volume) override;

    // The mixer volume (0..128) a player is set to now, for tests.
    int ChannelVolume(int player) const;

private:
    struct Player {
        int channel = -1;
        std::string clip, group;
        bool loop = false, mute = false;
        float volume = 1;
        bool playing = false;   // what a silent mixer answers
        bool waiting = false;   // to start once its clip is decoded (or has arrived)
        bool streamed = false;  // played by the music stream, not a channel
    };
    Player* Find(int player);
    const Player* Find(int player) const;
    int MixerVolume(const Player& p) const;
    void Apply(const Player& p);
    Mix_Chunk* Chunk(const std::string& clip);
    // A clip long enough to be streamed or decoded in the background.
    bool Long(const std::string& clip) const;
    // Whether the music stream is free for a long clip.
    bool StreamFree(const std::string& clip) const { return m_open && !m_streamPlayer && Long(clip); }
    // Plays a looping long clip on the music stream; false when it is not
    // for the stream (or the stream cannot play it).
    bool Stream(int id, Player& p);
    void EndStream(Player& p);
    struct Decoding;
    Decoding* StartDecoding(const std::string& clip);
    void Finish(const std::string& clip, Decoding& decoding);
    void Open();
    void StartWaiting();

    FolderResources& m_resources;
    ILog& m_log;
    bool m_tried = false;  // the device was tried, open or not
    int m_polls = 0;       // until the device is tried
    bool m_open = false;
    int m_next = 1;
    std::map<int, Player> m_players;
    std::vector<int> m_freeChannels;
    int m_channels = 0;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<std::string, std::unique_ptr<Decoding>> m_decoding;
    std::set<std::string> m_failed;
    std::map<std::string, float> m_groupVolume;
    Mix_Music* m_music = nullptr;  // the clip the stream plays (kept for the next play)
    std::string m_musicClip;
    int m_streamPlayer = 0;  // the player on the stream, 0: none
};

}  // namespace slidecoop::platform::sdl

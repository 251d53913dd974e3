#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/FolderResources.h"

using namespace slidecoop::platform;
namespace fs = std::filesystem;

namespace {

void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

// A mono 16-bit WAV of `samples` silent samples at 8 kHz, with an extra chunk before the data.
std::string Wav(std::uint32_t samples) {
    std::string fmt, body;
    Put16(fmt, 1), Put16(fmt, 1), Put32(fmt, 8000), Put32(fmt, 16000), Put16(fmt, 2), Put16(fmt, 16);
    body += "fmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";
    Put32(body, 3);
    body += "abc";
    body += '\0';  // odd chunks are padded
    body += "data";
    Put32(body, samples * 2);
    body += std::string(samples * 2, '\0');
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(body.size() + 4));
    return out + "WAVE" + body;
}

TEST(ClipLength, ReadsOggVorbisAndWavHeaders) {
    FolderResources data(SLIDECOOP_DATA_DIR);
    EXPECT_NEAR(data.ClipLength("_Audio/Sfx/Win"), 1.43f, 0.002f);
    EXPECT_NEAR(data.ClipLength("_Audio/Sfx/Zombie Death"), 0.54f, 0.002f);
    EXPECT_NEAR(data.ClipLength("_Audio/Music/Soundtrack"), 48.0f, 0.01f);
    EXPECT_EQ(data.ClipLength("_Audio/Sfx/Missing"), 0);
    EXPECT_EQ(data.ClipLength("../_Audio/Sfx/Win"), 0);

    fs::path dir = fs::temp_directory_path() / "slidecoop-cliplength";
    fs::create_directories(dir);
    std::ofstream(dir / "tone.wav", std::ios::binary) << Wav(12000);
    std::ofstream(dir / "noise.ogg", std::ios::binary) << "OggS but nothing that follows makes sense";
    std::ofstream(dir / "text.wav", std::ios::binary) << "just some text, not a sound";
    FolderResources folder(dir);
    EXPECT_NEAR(folder.ClipLength("tone"), 1.5f, 1e-6);
    EXPECT_EQ(folder.ClipLength("noise"), 0);
    EXPECT_EQ(folder.ClipLength("text"), 0);
    fs::remove_all(dir);
}

}  // namespace

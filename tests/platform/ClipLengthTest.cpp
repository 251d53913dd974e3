// Clip lengths come from each top folder's manifest.txt, not from decoding
// the clips.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FolderResources.h"
#include "tests/support/Files.h"

using namespace slidecoop::platform;
namespace fs = std::filesystem;

namespace {

TEST(ClipLength, ComesFromTheFoldersManifest) {
    FolderResources data(SLIDECOOP_DATA_DIR);
    EXPECT_NEAR(data.ClipLength("_Audio/Sfx/Win"), 1.43f, 0.002f);
    EXPECT_NEAR(data.ClipLength("_Audio/Sfx/Zombie Death"), 0.54f, 0.002f);
    EXPECT_NEAR(data.ClipLength("_Audio/Music/Soundtrack"), 48.0f, 0.01f);
    EXPECT_EQ(data.ClipLength("_Audio/Sfx/Missing"), 0);
    EXPECT_EQ(data.ClipLength("../_Audio/Sfx/Win"), 0);

    // A folder of its own for each run, so that runs side by side do not meet.
    const slidecoop::testing::TempFolder temp("slidecoop-cliplength");
    ASSERT_FALSE(temp.path.empty());
    const fs::path dir = temp.path;
    fs::create_directories(dir / "Sounds");
    std::ofstream(dir / "Sounds" / "manifest.txt") << "# name, length, use\n"
                                                      "Sounds/Tone\t1.500 s\ta tone\n"
                                                      "Sounds/Odd\tlong\tno number\n"
                                                      "Sounds/Bare 0.3 s without a tab\n";
    FolderResources folder(dir);
    EXPECT_FLOAT_EQ(folder.ClipLength("Sounds/Tone"), 1.5f);
    EXPECT_EQ(folder.ClipLength("Sounds/Odd"), 0);
    EXPECT_EQ(folder.ClipLength("Sounds/Bare"), 0);
    EXPECT_EQ(folder.ClipLength("Other/Tone"), 0) << "no manifest in that folder";
    fs::remove_all(dir);
}

}  // namespace

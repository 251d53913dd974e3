// levelkit show FILE: the record drawn as text.
#include <iostream>
#include <memory>
#include <string>

#include "app/levelkit/Commands.h"
#include "board/LevelDrawing.h"
#include "board/LevelFile.h"

namespace slidecoop::levelkit {

// Registers the show command, whose callback reads the record and writes DrawLevel's text to
// stdout, or ends in Fail with kBadInput when ReadLevelFile throws.
void AddShowCommand(CLI::App& app) {
    // Held by the callback too, since parsing writes the string after this function has returned.
    auto file = std::make_shared<std::string>();
    auto* show = app.add_subcommand("show", "Draw a level record as text: grid, objects, fences and key");
    show->add_option("FILE", *file, "the level record (.json)")->required();
    show->callback([file] {
        Level level;
        try {
            level = ReadLevelFile(*file);
        } catch (const LevelFileError& e) {
            Fail(kBadInput, e.what());
        }
        std::cout << DrawLevel(level);
    });
}

}  // namespace slidecoop::levelkit

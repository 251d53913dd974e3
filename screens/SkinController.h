#pragma once
// Applies a chosen character to the player.
#include "platform/Object.h"

namespace slidecoop {

class SkinController : public platform::ComponentOf<SkinController> {
public:
    // The controller of the running scene; set at creation.
    static thread_local SkinController* Use;

    void Awake() override;
    void OnDestroy() override;

    // Loads the character's pictures for the player, stores the choice and
    // refreshes the player's facing.
    void SetSkin(int id);
};

}  // namespace slidecoop

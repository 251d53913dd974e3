/*
 * Forwards a skin choice to the manager's DirectionSwipe, and does nothing when either is absent.
 */
#include "screens/SkinController.h"

#include "flow/Manager.h"
#include "input/DirectionSwipe.h"

namespace slidecoop {

thread_local SkinController* SkinController::Use = nullptr;

void SkinController::Awake() { Use = this; }

void SkinController::OnDestroy() {
    // A controller that woke later keeps its place in Use.
    if (Use == this) Use = nullptr;
}

void SkinController::SetSkin(int id) {
    if (Manager::Use && Manager::Use->DirectionSwipe) Manager::Use->DirectionSwipe->SetNewSkin(id);
}

}  // namespace slidecoop

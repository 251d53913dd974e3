/*
 * Loads the player's choices from the store once, on first use, and passes text scale and reduced
 * motion on to the scene. Getters and setters call Read first, so they may be used before Start
 * has run. A setter changes the field, stores it and, where the scene depends on it, calls Apply.
 */
#include "access/AccessOptions.h"

#include <algorithm>

#include "platform/Scene.h"
#include "save/SaveData.h"

namespace slidecoop {

int AccessOptions::TextScaleOf(int stored) {
    return std::find(kTextScales.begin(), kTextScales.end(), stored) != kTextScales.end() ? stored : kTextScales[0];
}

void AccessOptions::Start() {
    Read();
    Apply();
}

void AccessOptions::Read() {
    if (m_read) return;
    // Set before the store is looked at: without a store the defaults stay, and a store set later
    // is not read.
    m_read = true;
    SaveData* save = store.get();
    if (!save) return;
    // Read without storing a default: a save only gains these keys when the
    // player makes a choice.
    auto stored = [save](const char* key) { return save->IsKeyExist(key); };
    m_tapToMove = stored(kTapToMoveKey) && save->GetBool(kTapToMoveKey);
    if (stored(kReducedMotionKey))
        m_reducedMotion = save->GetBool(kReducedMotionKey);
    else if (auto* app = IsAlive() ? scene().services().app : nullptr)
        m_reducedMotion = app->PrefersReducedMotion();
    m_textScale = stored(kTextScaleKey) ? TextScaleOf(save->GetInt(kTextScaleKey)) : kTextScales[0];
}

void AccessOptions::Apply() {
    if (!IsAlive()) return;
    // Per cent to factor: 125 becomes 1.25.
    scene().textScale = m_textScale / 100.f;
    scene().reducedMotion = m_reducedMotion;
}

bool AccessOptions::tapToMove() {
    Read();
    return m_tapToMove;
}

bool AccessOptions::reducedMotion() {
    Read();
    return m_reducedMotion;
}

int AccessOptions::textScale() {
    Read();
    return m_textScale;
}

void AccessOptions::SetTapToMove(bool on) {
    Read();
    m_tapToMove = on;
    if (store) store->SetBool(kTapToMoveKey, on);
}

void AccessOptions::SetReducedMotion(bool on) {
    Read();
    m_reducedMotion = on;
    if (store) store->SetBool(kReducedMotionKey, on);
    Apply();
}

void AccessOptions::NextTextScale() {
    Read();
    auto at = std::find(kTextScales.begin(), kTextScales.end(), m_textScale);
    // 100 gives 125 and 150 wraps to 100; a value not in the list also gives 100.
    m_textScale = (at == kTextScales.end() || at + 1 == kTextScales.end()) ? kTextScales[0] : *(at + 1);
    if (store) store->SetInt(kTextScaleKey, m_textScale);
    Apply();
}

}  // namespace slidecoop

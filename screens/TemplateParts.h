#pragma once
// A copy of a button template starts with its references still pointing at
// the parts of the template. The parts keep their names in the copy, so each
// reference is looked up again by its path below the template's root.
#include <string>
#include <type_traits>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace slidecoop::screens {

// Path of names from the template root down to `part` ("" for the root
// itself); false when `part` does not sit in a template.
inline bool PathInTemplate(const platform::GameObject& part, std::string& path) {
    const platform::GameObject* templatesRoot = &part.scene().templates();
    path.clear();
    for (const platform::GameObject* o = &part; o; o = o->parent()) {
        if (o->parent() == templatesRoot) return true;
        path = path.empty() ? o->name : o->name + "/" + path;
    }
    return false;
}

inline bool IsInside(const platform::GameObject& part, const platform::GameObject& root) {
    for (const platform::GameObject* o = &part; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

inline platform::Ref<platform::GameObject> PartOfCopy(const platform::Ref<platform::GameObject>& part,
                                                      platform::GameObject& copy) {
    platform::GameObject* p = part.get();
    if (!p || IsInside(*p, copy)) return part;
    std::string path;
    if (!PathInTemplate(*p, path)) return part;
    return path.empty() ? copy.self() : copy.Find(path);
}

// Rebinds a reference (to an object or to a component on it) into `copy`.
template <class T>
void RebindToCopy(platform::Ref<T>& ref, platform::GameObject& copy) {
    if constexpr (std::is_same_v<T, platform::GameObject>) {
        ref = PartOfCopy(ref, copy);
    } else {
        T* c = ref.get();
        if (!c) return;
        auto obj = PartOfCopy(c->gameObjectRef(), copy);
        if (obj && obj.get() != &c->gameObject()) ref = obj->template GetComponent<T>();
    }
}

}  // namespace slidecoop::screens

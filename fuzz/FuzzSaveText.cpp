// The stored text of the save store, as a damaged or hand-edited settings
// file may hold it: loaded when the store wakes (which also loads the
// translations of whatever language it names), read through every typed
// getter, and written back. Whatever went in, what comes out must load to
// the very same store, or the next start would lose or change progress.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/headless/Headless.h"
#include "save/SaveData.h"

namespace {

using namespace slidecoop;

[[noreturn]] void Broken(const char* what, const std::string& text) {
    std::fprintf(stderr, "BROKEN: stored text of %zu bytes: %s\n", text.size(), what);
    std::abort();
}

struct Loaded {
    std::vector<std::string> keys, values;
    std::string written;  // what the store saved
};

// Wakes a store on the text, reads every key in every typed form, then saves.
Loaded LoadAndSave(const std::string& text, bool readTyped) {
    platform::headless::Platform platform{SLIDECOOP_DATA_DIR};
    platform.settings.SetString(SaveData::kSettingName, text);
    platform::Scene scene{platform.services()};
    auto store = scene.CreateObject("SaveData")->AddComponent<SaveData>();
    scene.Activate();
    if (SaveData::Use != store.get()) Broken("the store did not register", text);
    if (store->keys().size() != store->values().size()) Broken("keys and values out of step", text);
    if (readTyped) {
        const auto keys = store->keys();  // the getters may add entries as they read
        for (const auto& key : keys) {
            (void)store->GetBool(key);
            (void)store->GetInt(key, 1);
            (void)store->GetFloat(key, 1);
            (void)store->GetVector2(key);
            (void)store->GetByte(key, 1);
        }
        if (store->keys() != keys) Broken("reading a stored key changed the store", text);
    }
    store->SetSaveData();
    Loaded out{store->keys(), store->values(), platform.settings.GetString(SaveData::kSettingName, "<none>")};
    if (out.written != store->StoredText()) Broken("the saved text is not the store's text", text);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Loaded first = LoadAndSave(text, true);
    // Waking on the saved text must give the same store and save the same text.
    const Loaded second = LoadAndSave(first.written, false);
    if (second.keys != first.keys || second.values != first.values)
        Broken("the saved text loads to another store", text);
    if (second.written != first.written) Broken("saving twice wrote different texts", text);
    return 0;
}

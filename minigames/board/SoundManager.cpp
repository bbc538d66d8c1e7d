/*
 * Plays named clips through pooled sound objects. A name is looked up in nameToSound, the sound
 * setting is checked, and an object from the pool plays the clip; a coroutine, or StopSound before
 * it, then stops the source and returns the object. One manager is live at a time and is kept
 * across scene loads, and the PlaySound helpers do nothing while there is none.
 */
#include "minigames/board/SoundManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SettingsStore.h"

namespace Project::App {

void SoundFx::Play(const std::shared_ptr<Engine::AudioClip>& clip, bool loop) {
    if (!clip || !audioSource) return;
    audioSource->set_clip(clip);
    audioSource->set_loop(loop);
    audioSource->Play();
    // The object is reused, so a return still pending from an earlier sound must be cancelled, or
    // it would cut this one short.
    StopAllCoroutines();
    // The wait is slightly longer than the clip: one of 1.5 s goes back after 1.6 s.
    StartCoroutine(ReturnAfter(this, clip->length() + 0.1f));
}

Engine::Routine SoundFx::ReturnAfter(Engine::Ref<SoundFx> self, float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    // The reference is checked again because the object may have been destroyed during the wait.
    if (auto* fx = self.get()) fx->DisableSoundFx();
}

void SoundFx::DisableSoundFx() {
    if (audioSource) audioSource->Stop();
    auto* pooled = GetComponent<PooledObject>();
    if (pooled && pooled->pool) pooled->pool->ReturnObject(gameObject());
    else gameObject()->SetActive(false);
}

void SoundManager::Awake() {
    // A second manager removes itself before it registers any clips, so the first one keeps its
    // place.
    if (instance_.get() && instance_.get() != this) {
        Engine::GameObject::Destroy(gameObject());
        return;
    }
    instance_ = this;
    Engine::GameObject::DontDestroyOnLoad(gameObject());
    if (!soundPool) soundPool = GetComponent<ObjectPool>();
    AddSounds(sounds);
}

void SoundManager::OnDestroy() {
    // A duplicate being destroyed must not clear the link to the live manager.
    if (instance_.get() == this) instance_ = nullptr;
}

void SoundManager::AddSounds(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips) {
    for (auto& clip : clips)
        if (clip) nameToSound.emplace(clip->name, clip);
}

void SoundManager::RemoveSounds(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips) {
    for (auto& clip : clips)
        if (clip) nameToSound.erase(clip->name);
}

void SoundManager::PlaySound(const std::string& name, bool loop) {
    auto it = nameToSound.find(name);
    if (it == nameToSound.end()) {
        Engine::Log::Warning("SoundManager: no sound named " + name);
        return;
    }
    PlaySound(it->second, loop);
}

void SoundManager::PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, bool loop) {
    // A setting that was never stored reads as 0, which means silent. It is checked only when a
    // sound starts, so switching sound off does not stop those already playing.
    if (Engine::SettingsStore::GetInt(SoundKey, 0) != 1 || !soundPool) return;
    Engine::GameObject* go = soundPool->GetObject();
    if (auto* fx = go ? go->GetComponent<SoundFx>() : nullptr) fx->Play(clip, loop);
}

void SoundManager::StopSound(const std::string& name) {
    auto it = nameToSound.find(name);
    if (it == nameToSound.end() || !soundPool) return;
    // The matches are gathered first, so no object is returned while the children are still being
    // walked. Several objects may be playing the same clip, and all of them stop.
    std::vector<SoundFx*> playing;
    for (int i = 0; i < soundPool->transform().childCount(); ++i) {
        auto* fx = soundPool->transform().GetChild(i)->gameObject()->GetComponent<SoundFx>();
        if (fx && fx->gameObject()->activeSelf() && fx->audioSource && fx->audioSource->clip() == it->second)
            playing.push_back(fx);
    }
    for (SoundFx* fx : playing) fx->DisableSoundFx();
}

void SoundManager::SetSoundEnabled(bool flag) { Engine::SettingsStore::SetInt(SoundKey, flag ? 1 : 0); }
void SoundManager::SetMusicEnabled(bool flag) { Engine::SettingsStore::SetInt(MusicKey, flag ? 1 : 0); }
// Flips between 0 and 1; a missing setting counts as 0, so the first toggle turns it on.
void SoundManager::ToggleSound() { Engine::SettingsStore::SetInt(SoundKey, 1 - Engine::SettingsStore::GetInt(SoundKey, 0)); }
void SoundManager::ToggleMusic() { Engine::SettingsStore::SetInt(MusicKey, 1 - Engine::SettingsStore::GetInt(MusicKey, 0)); }

const std::vector<std::string>& SoundManager::BoardSoundNames() {
    static const std::vector<std::string> names = {
        "Error", "CandyMatch", "CandyFalling", "Honey", "Ice", "Syrup", "Chocolate", "Marshmallow", "Collectable",
        "ChocolateExpand", "BoosterAward", "LineVerticalHorizontal", "CandyWrap", "ColorBomb"};
    return names;
}

std::vector<std::shared_ptr<Engine::AudioClip>> SoundManager::LoadBoardSounds() {
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    for (const auto& name : BoardSoundNames())
        if (auto clip = Engine::Resources::Load<Engine::AudioClip>("Sounds/MiniGames/" + name)) {
            // AddSounds keys clips by this field, so it must hold the short name that callers
            // pass, such as "Ice", and not the resource path. A clip that fails to load is left
            // out of the result.
            clip->name = name;
            clips.push_back(clip);
        }
    return clips;
}

SoundManager* SoundManager::Create() {
    Engine::GameObject* go = Engine::GameObject::Create("SoundManager");
    // Kept inactive while the parts are put together, and activated once the manager has its pool.
    go->SetActive(false);
    // Built, not made by hand: its copies get their components too.
    Engine::GameObject* prefab = Engine::GameObject::Build(
        "SoundFx",
        [](Engine::GameObject& root) {
            auto* fx = root.AddComponent<SoundFx>();
            fx->audioSource = root.AddComponent<Engine::AudioSource>();
            root.SetActive(false);
        },
        go);
    auto* pool = go->AddComponent<ObjectPool>();
    pool->prefab = prefab;
    pool->initialSize = 4;
    auto* manager = go->AddComponent<SoundManager>();
    manager->soundPool = pool;
    go->SetActive(true);
    pool->Initialize();
    return manager;
}

void PlaySound::Play(const std::string& name) {
    if (auto* m = SoundManager::instance()) m->PlaySound(name, false);
}
void PlaySound::PlayLooped(const std::string& name) {
    if (auto* m = SoundManager::instance()) m->PlaySound(name, true);
}
void PlaySound::Stop(const std::string& name) {
    if (auto* m = SoundManager::instance()) m->StopSound(name);
}

}  // namespace Project::App

/*
 * Runs one coroutine that fades the playing clip out, starts a random one from currentClips, fades
 * it in and waits until fadeTime before its end. PlayClips replaces the list and restarts that
 * coroutine. OnCreate must have found the source and its full volume first, because the loop ends
 * without a source and scales its fade-in by maxVolume.
 */
#include "core/MusicController.h"

#include <algorithm>

#include "core/SoundController.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace Project::App {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// One frame's share of a fade; a fade of no length is over at once.
float FadeStep(float fadeTime) { return fadeTime > 0 ? Engine::Time::deltaTime() / fadeTime : 1.0f; }
}  // namespace

void MusicController::BuildTemplate(Engine::GameObject& root) {
    SoundController::AddRoutedSource(root, "Music");
    auto* music = root.AddComponent<MusicController>();
    music->menuClips = SoundController::LoadClips({"Music/MenuTheme1", "Music/MenuTheme2"});
    music->set_enabled(false);
}

void MusicController::OnCreate() {
    if (Instance() != this) {
        // A later scene brought its own copy; the first one keeps playing.
        Engine::GameObject::Destroy(gameObject());
        return;
    }
    Engine::GameObject::DontDestroyOnLoad(gameObject()->root());
    source = GetComponent<Engine::AudioSource>();
    if (source) maxVolume = source->volume();
    PlayClips(menuClips);
}

void MusicController::PlayClips(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips) {
    currentClips = clips;
    // Two running routines would both set the volume of the same source.
    if (!routine_.IsDone()) StopCoroutine(routine_);
    routine_ = StartCoroutine(PlayMusic(this));
}

Engine::Routine MusicController::PlayMusic(Engine::Ref<MusicController> self) {
    while (self && self->source) {
        Engine::Ref<Engine::AudioSource> src = self->source;
        if (src->isPlaying()) {
            // Fades from the present volume, which may be below maxVolume when PlayClips cut a
            // fade-in short.
            const float start = src->volume();
            float k = 0;
            while (k < 1) {
                k += FadeStep(self->fadeTime);
                src->set_volume(start * (1 - Clamp01(k)));
                co_await Engine::WaitForNextFrame();
                // The object can be destroyed during a wait, so both references are checked after
                // each one.
                if (!self || !src) co_return;
            }
        }
        if (self->currentClips.empty()) {
            src->Stop();
            co_return;
        }
        auto clip = self->currentClips[Engine::Random::Range(0, static_cast<int>(self->currentClips.size()))];
        src->set_clip(clip);
        src->Play();
        float k = 0;
        while (k < 1) {
            k += FadeStep(self->fadeTime);
            src->set_volume(Clamp01(k) * self->maxVolume);
            co_await Engine::WaitForNextFrame();
            if (!self || !src) co_return;
        }
        // With a fadeTime of 1, a 60 second clip leaves this wait at 59. A clip no longer than the
        // fade skips it.
        while (src->isPlaying() && clip && src->time() < clip->length() - self->fadeTime) {
            co_await Engine::WaitForNextFrame();
            if (!self || !src) co_return;
        }
    }
}

}  // namespace Project::App

/*
 * Drives one video from loading to its end. PlayDirectVideo prepares the url and starts a poll
 * that either plays the video or reports an error; Update then refreshes the time texts and the
 * bar while it plays and hides idle controls. pauseCalled is the shared pause state: Play and
 * Pause set it, PlayPause and the icon read it. Leaving and errors both go through Back, which
 * stops the poll and the video before OnBack is raised.
 */
#include "media/video/SimplePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/popups/RequestPopups.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/audio/AudioSource.h"
#include "engine/video/VideoPlayer.h"
#include "media/video/PauseIcon.h"
#include "media/video/VideoProgressBar.h"

namespace Project::App {

namespace {

void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}
void SetShown(Engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// Seconds of `frames` at `rate`, rounded to the nearest whole second with halves to even.
int WholeSeconds(double frames, double rate) {
    // Written as a negation so that a NaN rate also gives 0, as does a rate of zero.
    if (!(rate > 0)) return 0;
    // 75 frames at 30 a second are 2.5 and give 2; 105 are 3.5 and give 4.
    return static_cast<int>(std::nearbyint(frames / rate));
}

}  // namespace

// Hours appear only when there are some: 65 gives "01:05", 3725 gives "01:02:05".
std::string SimplePlayer::FormatTime(int t) {
    const int hours = t / 3600, minutes = (t % 3600) / 60, seconds = t % 60;
    char text[32];
    if (hours == 0) std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    else std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    return text;
}

void SimplePlayer::Start() {
    if (auto* vp = videoPlayer.get()) {
        // The handlers hold a Ref instead of the bare pointer, so an event that comes after this
        // component is gone does nothing.
        Engine::Ref<SimplePlayer> self(this);
        vp->loopPointReached += [self](Engine::VideoPlayer* p) {
            if (auto* s = self.get()) s->EndReached(p);
        };
        vp->errorReceived += [self](Engine::VideoPlayer* p, const std::string& message) {
            if (auto* s = self.get()) s->ErrorReceived(p, message);
        };
    }
}

// Undoes what an earlier showing left behind: the filled bar, and the Back button that Back() hid.
void SimplePlayer::OnEnable() {
    if (auto* p = progress.get()) p->fillAmount = 0;
    SetShown(BackButton, true);
}

void SimplePlayer::ShowLoading(bool loading) {
    SetShown(loadingContent, loading);
    SetShown(playPauseContent, !loading);
    SetShown(currentTimeString.get(), !loading);
    SetShown(totalTimeString.get(), !loading);
}

void SimplePlayer::PlayDirectVideo() {
    auto* vp = videoPlayer.get();
    if (!vp) return;
    vp->Stop();
    vp->url = videoUrl;
    vp->Prepare();
    SetShown(BackButton, true);
    ShowLoading(true);
    prepareTimedOut_ = false;
    pauseCalled = false;
    // Drops the poll of an earlier call, which could otherwise play or time out the new video on
    // its own count.
    StopAllCoroutines();
    StartCoroutine(PreparePoll(Engine::Ref<SimplePlayer>(this), 1));
}

// One attempt per coroutine, each starting the next. It is static and takes a Ref because the
// player may be destroyed during the wait, so everything is looked up again afterwards. With a
// limit of 20 it gives up after about 20 seconds.
Engine::Routine SimplePlayer::PreparePoll(Engine::Ref<SimplePlayer> self, int attempt) {
    co_await Engine::WaitForSeconds(1.0f);
    SimplePlayer* s = self.get();
    if (!s) co_return;
    auto* vp = s->videoPlayer.get();
    if (!vp) co_return;
    // Tested before the limit, so a video that is ready at the last attempt still plays.
    if (vp->isPrepared()) {
        Engine::Log::Info("Auto play");
        s->Play();
        co_return;
    }
    if (attempt >= s->preparePollLimit) {
        // The video never got ready (a stream that does not answer, say):
        // the player's error path closes it rather than loading for ever.
        s->prepareTimedOut_ = true;
        // The flag is set first because ErrorReceived raises OnBack through Back, and listeners
        // can then already read prepareTimedOut().
        s->ErrorReceived(vp, "the video did not become ready in time");
        co_return;
    }
    s->StartCoroutine(PreparePoll(self, attempt + 1));
}

void SimplePlayer::Play() {
    ShowLoading(false);
    pauseCalled = false;
    if (auto* vp = videoPlayer.get()) vp->Play();
}

void SimplePlayer::Pause() {
    // Set before the event, so listeners find the player marked as paused.
    pauseCalled = true;
    if (auto* vp = videoPlayer.get()) vp->Pause();
    OnVideoPaused.Invoke();
}

void SimplePlayer::PlayPause() {
    auto* vp = videoPlayer.get();
    // Before the video is prepared the button does nothing; the poll starts playback itself.
    if (!vp || !vp->isPrepared()) return;
    if (pauseCalled) Play();
    else Pause();
}

void SimplePlayer::Back() {
    SetShown(BackButton, false);
    // Without this a pending poll could start the video after the screen was left.
    StopAllCoroutines();
    if (auto* vp = videoPlayer.get()) vp->Stop();
    OnBack.Invoke();
}

void SimplePlayer::SkipToSecond(int sec) {
    auto* vp = videoPlayer.get();
    if (!vp || !vp->isPrepared()) return;
    // At frame 300 and 30 frames a second, -15 seconds gives 300 - 450 = -150, which is clamped to
    // frame 0. Skipping past the end stops at the frame count.
    const double target = static_cast<double>(vp->frame()) + static_cast<double>(vp->frameRate()) * sec;
    const double clamped = std::clamp(target, 0.0, static_cast<double>(vp->frameCount()));
    vp->set_frame(static_cast<int64_t>(clamped));
}

// The share is a fraction, not 0 to 100: 0.25 of 1000 frames seeks to frame 250. It is not clamped
// here; TrySkip passes 0 to 1.
void SimplePlayer::SkipToPercent(float pct) {
    auto* vp = videoPlayer.get();
    if (!vp || !vp->isPrepared()) return;
    vp->set_frame(static_cast<int64_t>(static_cast<double>(vp->frameCount()) * pct));
}

void SimplePlayer::TrySkip(const Engine::PointerEventData& event) {
    auto* bar = progress.get();
    if (!bar) return;
    auto* rt = bar->gameObject()->GetComponent<Engine::RectTransform>();
    Engine::Vector2 local;
    if (!rt || !rt->ScreenPointToLocal(event.position, local)) return;
    const Engine::Rect r = rt->rect();
    // The left edge is subtracted because local x need not start at 0 there: with the edge at -200
    // and a width of 400, x = 100 gives 0.75.
    float fraction = r.width > 0 ? (local.x - r.x) / r.width : 0.0f;
    // The negated test turns NaN into 0 as well as negative values.
    if (!(fraction > 0)) fraction = 0;
    fraction = std::min(fraction, 1.0f);
    SkipToPercent(fraction);
}

void SimplePlayer::OnBtnAspect() {
    auto* vp = videoPlayer.get();
    // changeAspect is true while the picture fills the area (FitOutside), so the first press
    // switches to that.
    if (!changeAspect) {
        if (vp) vp->aspectRatio = Engine::VideoAspectRatio::FitOutside;
        SetShown(FitHOn, true);
        SetShown(FitHOff, false);
    } else {
        if (vp) vp->aspectRatio = Engine::VideoAspectRatio::FitInside;
        SetShown(FitHOn, false);
        SetShown(FitHOff, true);
    }
    changeAspect = !changeAspect;
}

void SimplePlayer::VolumeSlider() {
    showingVolume = !showingVolume;
    SetShown(volumeSlider.get(), showingVolume);
}

void SimplePlayer::Volume() {
    auto* vp = videoPlayer.get();
    auto* slider = volumeSlider.get();
    if (!vp || !slider) return;
    const float v = slider->value();
    if (vp->audioOutputMode == Engine::VideoAudioOutputMode::Direct) {
        vp->SetDirectAudioVolume(0, v);
        return;
    }
    if (auto* source = vp->GetTargetAudioSource(0)) source->set_volume(v);
    vp->SetDirectAudioVolume(0, v);
}

void SimplePlayer::HideControllers() {
    SetShown(mainControllerUi, false);
    SetShown(volumeSlider.get(), false);
    // Keeps the flag in step with the hidden slider; otherwise the next press of the volume button
    // would only clear it and show nothing.
    showingVolume = false;
}

bool SimplePlayer::UserInteract() const {
    if (Engine::Input::touchCount() > 0) return true;
    if (Engine::Input::GetMouseButtonDown(0)) return true;
    // lastMouse_ is the position stored at the previous Update, so any movement since then counts.
    return lastMouse_ != Engine::Input::mousePosition();
}

void SimplePlayer::EndReached(Engine::VideoPlayer* player) {
    Engine::Log::Info("Video Ended");
    // Stopped before the event, so a listener that starts the next video from it does not have
    // that one stopped here.
    if (player) player->Stop();
    OnVideoFinished.Invoke();
}

void SimplePlayer::ErrorReceived(Engine::VideoPlayer*, const std::string& message) {
    Engine::Log::Warning("Player Error " + message);
    // The player is left first, then the popup is shown.
    Back();
    RequestPopups::ShowDisconnect();
}

void SimplePlayer::Update() {
    // Zero or less turns the hiding off, and the controls are left as they are.
    if (autoHideControlsTime > 0) {
        if (UserInteract()) {
            hideScreenTime = 0;
            SetShown(mainControllerUi, true);
        } else {
            hideScreenTime += Engine::Time::deltaTime();
            if (hideScreenTime >= static_cast<float>(autoHideControlsTime)) {
                // Held at the limit, so the controls are hidden again on each idle frame until
                // input sets the timer to 0.
                hideScreenTime = static_cast<float>(autoHideControlsTime);
                HideControllers();
            }
        }
    }
    // Must come after UserInteract, which would otherwise compare the position with itself and
    // miss every mouse movement.
    lastMouse_ = Engine::Input::mousePosition();

    auto* vp = videoPlayer.get();
    // While loading or paused, the texts and the bar keep their last values.
    if (!vp || !vp->isPlaying()) return;
    ShowLoading(false);
    const double rate = vp->frameRate();
    if (auto* total = totalTimeString.get(); total && currentTimeString.get()) {
        total->text = FormatTime(WholeSeconds(static_cast<double>(vp->frameCount()), rate));
        currentTimeString->text = FormatTime(WholeSeconds(static_cast<double>(vp->frame()), rate));
    }
    // The frame count can be 0, and the division needs more than that.
    if (vp->frameCount() > 0)
        if (auto* p = progress.get())
            p->fillAmount = static_cast<float>(static_cast<double>(vp->frame()) / static_cast<double>(vp->frameCount()));
}

// A video still being prepared is left to the poll.
void SimplePlayer::OnApplicationPause(bool) {
    // Going to the background and coming back both pause, so the child
    // presses play herself.
    if (auto* vp = videoPlayer.get(); vp && vp->isPrepared()) Pause();
}

// Reads the flag each frame, so the icon also follows pauses that did not come from the button.
void PauseIcon::Update() {
    auto* p = p1.get();
    if (!p) return;
    const bool paused = p->pauseCalled;
    if (auto* g = playImage.get()) g->SetActive(paused);
    if (auto* g = pauseImage.get()) g->SetActive(!paused);
}

void VideoProgressBar::OnPointerDown(Engine::PointerEventData& event) {
    if (auto* p = smplePlayer.get()) p->TrySkip(event);
}

void VideoProgressBar::OnDrag(Engine::PointerEventData& event) {
    if (auto* p = smplePlayer.get()) p->TrySkip(event);
}

}  // namespace Project::App

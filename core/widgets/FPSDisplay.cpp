/*
 * Counts frames and draws the figures as labels on every Update. The rate is worked out only once
 * per half second or more of real time, then stored in a ring of samples from which the average is
 * taken. Between those moments the labels repeat the last values.
 */
#include "core/widgets/FPSDisplay.h"

#include <malloc.h>

#include <cstdio>
#include <string>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/ui/GUI.h"

namespace Project::App {

namespace {
std::string F2(const char* format, double v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}
}  // namespace

void FPSDisplay::Awake() {
    Engine::Application::targetFrameRate = v_TargetFrameRate;
    samples_.fill(0);
}

void FPSDisplay::Update() {
    const double now = Engine::Time::realtimeSinceStartup();
    // A negative start marks the first frame; time is counted from there.
    if (start_ < 0) start_ = intervalStart_ = now;
    ++frames_;
    if (now - intervalStart_ >= 0.5) {
        // Divides by the time really passed: 33 frames in 0.55 s give 60.
        fps_ = static_cast<float>(frames_ / (now - intervalStart_));
        frames_ = 0;
        intervalStart_ = now;
        samples_[next_] = fps_;
        next_ = (next_ + 1) % kSamples;
        if (next_ == 0) filled_ = true;
        float sum = 0;
        int nonZero = 0;
        for (float s : samples_) {
            sum += s;
            if (s != 0) ++nonZero;
        }
        // Until the ring has wrapped, its unused slots are zero and must not lower the average:
        // 60, 58 and 62 give 180 / 3 = 60.
        const int divisor = filled_ ? kSamples : nonZero;
        average_ = divisor > 0 ? sum / divisor : 0;
    }

    const float w = static_cast<float>(Engine::Screen::width()), h = static_cast<float>(Engine::Screen::height());
    // Bytes in use in the C allocator, not the whole process's memory.
    const float memory = static_cast<float>(mallinfo2().uordblks) / (1024.0f * 1024.0f);
    const Engine::Color white = Engine::Color::White();
    Engine::GUI::Label({w - 260, h - 110, 250, 24}, F2("FPS: %.2f", fps_), white);
    Engine::GUI::Label({w - 260, h - 85, 250, 24}, F2("FPS_A: %.2f", average_), white);
    Engine::GUI::Label({w - 260, h - 60, 250, 24}, F2("Time: %.2f", now - start_), white);
    Engine::GUI::Label({w - 260, h - 35, 250, 24}, F2("Memory: %.2fmb", memory), white);
    Engine::GUI::Label({10, h - 60, 400, 24},
                       "Screen resolution: " + std::to_string(Engine::Screen::width()) + "x" +
                           std::to_string(Engine::Screen::height()),
                       white);
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    Engine::GUI::Label({10, h - 35, 400, 24}, "Scene: " + (scene ? scene->name() : std::string()), white);
}

}  // namespace Project::App

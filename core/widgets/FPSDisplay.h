#pragma once
// Debug overlay: frame rate, its average, time, memory, screen and scene.
#include <array>

#include "engine/Component.h"

namespace Project::App {

class FPSDisplay : public Engine::Component {
public:
    static constexpr int kSamples = 100;
    int v_TargetFrameRate = 60;

    float fps() const { return fps_; }
    float averageFps() const { return average_; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::array<float, kSamples> samples_{};
    int next_ = 0;
    bool filled_ = false;
    int frames_ = 0;
    double start_ = -1;
    double intervalStart_ = 0;
    float fps_ = 0;
    float average_ = 0;
};

}  // namespace Project::App

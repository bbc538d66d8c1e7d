#pragma once
// Small helpers many screens share.
#include <cstdint>
#include <exception>
#include <random>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace Engine {
class EventSystem;
class RawImage;
}  // namespace Engine

namespace Project::App {

class MyExtensions {
public:
    // The one generator every shuffle draws from, seeded once from the clock.
    class SharedRandom {
    public:
        SharedRandom();
        // Uniform in 0..maxExclusive-1.
        int Next(int maxExclusive);
        void Seed(uint32_t seed) { engine_.seed(seed); }
        long draws() const { return draws_; }

    private:
        std::mt19937 engine_;
        long draws_ = 0;
    };
    static SharedRandom rnd;

    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int j = rnd.Next(n);
            --n;
            std::swap(list[j], list[n]);
        }
    }

    // A failed write because the disk (or the user's quota) is full.
    static bool IsDiskFull(const std::exception& e);

    // The pointer is over UI other than the on-screen joysticks.
    static bool IsPointerOverUIBesidesJoystick(Engine::EventSystem* eventSystem);

    // Sizes the image so its picture keeps its aspect and covers its box shrunk by `shrink`.
    static Engine::Vector2 SizeToParent(Engine::RawImage* image, float shrink = 0);
};

}  // namespace Project::App

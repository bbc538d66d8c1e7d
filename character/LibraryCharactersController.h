#pragma once
// The fairy carousel's root: the fairy models stand on a circle around it and
// the whole circle turns about its vertical axis.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Project::App {

class CharacterModel;

class LibraryCharactersController : public Engine::Component {
public:
    std::vector<Engine::Ref<CharacterModel>> Models;
    float radius = 1;

    // Takes the fairy models under the root in hierarchy order and puts model i
    // at d_i x radius, looking along d_i: world -Z turned by -i x (360 / n)
    // degrees (whole degrees) about the vertical axis. Model 0 stands on the -Z side.
    void Layout();
    // The direction model i of n looks along.
    static Engine::Vector3 Direction(int i, int n);
    // The standing pose the carousel shows: her pose, on the ground, salon idle.
    static void PoseForCarousel(CharacterModel& model);
    // The layer of that name, given a free slot the first time it is asked for.
    static int NamedLayer(const std::string& name);

protected:
    void Awake() override;
};

}  // namespace Project::App

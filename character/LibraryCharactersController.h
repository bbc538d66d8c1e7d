#pragma once
// The fairy carousel's root: the fairy models stand on a circle around it and
// the whole circle turns about its vertical axis.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Project::App {

class CharacterModel;
class ModelPreset;

class LibraryCharactersController : public Engine::Component {
public:
    std::vector<Engine::Ref<CharacterModel>> Models;
    float radius = 1;
    // The fairies to stand on the circle, made the first time a screen shows
    // the carousel (a player sent straight to her room never waits for them),
    // each with a tap collider on every one of these layers.
    std::vector<std::shared_ptr<ModelPreset>> Presets;
    std::vector<int> TapLayers;

    // Makes the fairy models of Presets once, and lays them out.
    void EnsureModels();
    // Makes the next fairy model only (a loading screen spreads them over its
    // frames); true once all are made and laid out.
    bool MakeNextModel();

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

private:
    bool made_ = false;
    size_t next_ = 0;
};

}  // namespace Project::App

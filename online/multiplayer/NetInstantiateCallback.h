#pragma once
// On the multiplayer fairy model: when the networking service makes a copy
// of her, another player's copy is dressed in the look her creation data
// carries (checked part by part first) and shows that player's nickname;
// the player's own copy shows her own nickname.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/net/NetworkClient.h"

namespace Project::App {

class CharacterAppearanceData;
class ModelPreset;

class NetInstantiateCallback : public Engine::Net::NetworkBehaviour {
public:
    void OnNetInstantiate(const Engine::Net::NetInstantiateInfo& info) override;

    // The fairy preset whose multiplayer model is made from this template path.
    static std::shared_ptr<ModelPreset> PresetForPath(const std::string& prefabPath);
    // The nickname label over her head (made when the model has none).
    static void ShowNickName(Engine::GameObject& fairy, const std::string& nick);

protected:
    void Update() override;

private:
    bool remote_ = false;
    bool hasLast_ = false;
    Engine::Vector3 last_;
};

}  // namespace Project::App

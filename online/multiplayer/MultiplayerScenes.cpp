/*
 * Connects the multiplayer parts to the rest of the game through static hooks, so that the room
 * and camera code can call them without including them. RegisterMultiplayer fills the hooks and
 * has to run before a multiplayer room is opened. From then on the room's start hook adds the
 * network component, and the gesture and chat hooks find that component again by searching for it.
 * SpawnNetworked makes the player's fairy and sends her saved look along as creation data.
 */
#include "online/multiplayer/MultiplayerScenes.h"

#include <memory>

#include "backend/Json.h"
#include "backend/SaveWebUserData.h"
#include "character/CharacterModel.h"
#include "character/CharactersPrefs.h"
#include "character/ManagerMT.h"
#include "character/ModelPreset.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/popups/PopupManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/net/NetworkClient.h"
#include "online/PopupNickNameView.h"
#include "online/multiplayer/BackendMatchmaker.h"
#include "online/multiplayer/MultiplayerLobby.h"
#include "online/multiplayer/MultiplayerRoomNet.h"
#include "online/multiplayer/NetInstantiateCallback.h"
#include "world/RoomController.h"
#include "world/SceneCameraMove.h"

namespace Project::App {

using Engine::GameObject;
using Engine::Net::NetworkClient;

namespace {

// Searches from the start after each removal, so matches formed by the removal go too: taking "ab"
// out of "aabb" leaves "ab" and then nothing. The part must not be empty.
std::string Without(std::string text, const std::string& part) {
    for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

// Null when no such component exists, for instance in the player's own room; the gesture and chat
// hooks then do nothing.
MultiplayerRoomNet* RoomNet() { return Engine::FindObjectOfType<MultiplayerRoomNet>(); }

// The player's own fairy, made by the networking service under the rig's
// character root, carrying her saved look as creation data.
GameObject* SpawnNetworked(SceneCameraMove& rig, ModelPreset& preset) {
    const std::string* path = AssetRefBase::ResolvePath(preset.MultiplayerPrefab.Guid);
    GameObject* root = rig.CharacterRoot.get();
    if (!path || !root) return nullptr;
    // Rebuilds the key under which the look is stored. For example, "Fairy_m(Clone)" with a pose
    // named "Sit" becomes "Fairy_m", then "Fairy_mSit", then "FairySit".
    const std::string key =
        Without(Without(preset.MultiplayerPrefab.GetName(), "(Clone)") + Utils::EnumToString(preset.Pose), "_m");
    // Points into the stored preferences, not at a copy, so the entry must stay in place until the
    // end of this function.
    const CharacterAppearanceData* look = nullptr;
    if (PrefsData::IsAlive()) {
        auto& all = PrefsData::Instance()->Characters().ByCharacterName;
        if (auto it = all.find(key); it != all.end()) look = &it->second.CurrentAppearance;
    }
    Engine::NetworkValue::Array data;
    // OnNetInstantiate on the other players' side unpacks this. Without a saved look no data is
    // sent at all, and they see the model's own look and no nickname.
    if (look) data = Utils::SaveWebUserData::SerializeAppearance(*look, AppData::Instance()->PlayerNickName);
    GameObject* fairy = NetworkClient::Default().Instantiate(*path, root->transform().position(),
                                                             root->transform().rotation(), 0, look ? &data : nullptr, root);
    if (!fairy) return nullptr;
    if (auto* model = fairy->GetComponentInChildren<CharacterModel>(true)) {
        std::shared_ptr<ClothesSetPreset> set;
        for (auto& link : preset.Clothes)
            if (link.get() && look && look->ClothesSetProductId && link->ProductId() == *look->ClothesSetProductId)
                set = link.shared();
        // No saved set, or one that this preset does not offer, falls back to the first set marked
        // as default.
        if (!set)
            for (auto& link : preset.Clothes)
                if (link.get() && link->IsDefault()) {
                    set = link.shared();
                    break;
                }
        if (set) model->SetClothesSet(set, true);
    }
    if (auto* makeup = fairy->GetComponentInChildren<ManagerMT>(true)) makeup->ResetModel(true, look);
    return fairy;
}

}  // namespace

void RegisterMultiplayer() {
    Engine::SceneManager::RegisterScene("MultiplayerLobby", BuildMultiplayerLobbyScene);
    NetworkClient::DefaultMatchmaker = [] { return std::make_shared<BackendMatchmaker>(); };
    // A matchmaker that was set earlier is kept; the default one only fills the gap.
    if (!NetworkClient::Default().HasMatchmaker()) NetworkClient::Default().SetMatchmaker(NetworkClient::DefaultMatchmaker());
    // Peers may only have fairies made here.
    NetworkClient::AllowedPrefabFolders = {"Prefabs/Multiplayer/"};
    NetworkClient::OnObjectMade = [](GameObject& go) {
        // The test avoids a second component on prefabs that already carry one, which would handle
        // the same creation twice.
        if (!go.GetComponent<NetInstantiateCallback>()) go.AddComponent<NetInstantiateCallback>();
    };
    SceneCameraMove::MultiplayerSpawn = SpawnNetworked;
    RoomController::MultiplayerStart = [](RoomController& room) {
        auto* net = room.gameObject()->AddComponent<MultiplayerRoomNet>();
        // Set after AddComponent, so Awake cannot count on it.
        net->roomController = Engine::Ref<RoomController>(&room);
        NetworkClient::Default().NickName = AppData::Instance()->PlayerNickName;
    };
    RoomController::LeaveNetworkRoom = [] { NetworkClient::Default().LeaveRoom(); };
    RoomController::OnGesture = [](int actionId) {
        if (auto* net = RoomNet()) net->SetActilnIdAnimEvent(actionId);
    };
    RoomController::OnChatSend = [](const std::string& text) {
        if (auto* net = RoomNet()) net->OnSendChatEvent(text);
    };
    RoomController::ShowNickNamePopup = [](const std::string& nick, bool isBtnNoActive, std::function<void(bool)> cb) {
        // When there is no manager or no such popup, cb is not called.
        if (!PopupManager::IsAlive()) return;
        if (auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupNickNameView>())
            popup->Show(nick, isBtnNoActive, std::move(cb));
    };
}

}  // namespace Project::App

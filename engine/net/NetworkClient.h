#pragma once
// The room-based networking service. A room is a set of topics on an MQTT
// broker: each player's presence (nickname, user id and her networked
// objects with their creation data) is a retained message under her own
// topic, cleared by her will message when she leaves or drops; events are
// QoS 1 messages under her own event topic; the poses of her objects stream
// at a fixed rate. Who joins which room is decided by a matchmaker (the
// game's backend), which also hands out the broker credentials that keep
// each player to her own topics. Everything reaches the game on the main
// thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/services/NetworkValue.h"

namespace Engine {
class GameObject;
}

namespace Engine::Net {

class MqttClient;
class NetworkClient;

struct Player {
    int ActorNumber = 0;
    std::string UserId;
    std::string NickName;
    bool IsLocal = false;
};

struct RoomOptions {
    bool IsVisible = true;
    bool IsOpen = true;
    bool PublishUserId = true;
    bool CleanupCacheOnLeave = true;
    int MaxPlayers = 0;
    std::map<std::string, std::string> CustomRoomProperties;
    std::vector<std::string> CustomRoomPropertiesForLobby;
};

// What the matchmaker hands out for one seat in a room.
struct RoomTicket {
    std::string Room;     // the room's name
    std::string RoomId;   // its topic name
    std::string Host;
    int Port = 0;
    std::string Username;  // also the player's user id
    std::string Password;  // a credential: never logged
    int ActorNumber = 0;
    int MaxPlayers = 0;
    std::map<std::string, std::string> Properties;
};

struct LobbyStatistics {
    int PlayerCount = 0;
    int RoomCount = 0;
};

// Decides who sits in which room. Callbacks come on the main thread; a
// failure carries a reason text.
class Matchmaker {
public:
    using TicketCallback = std::function<void(RoomTicket)>;
    using FailCallback = std::function<void(std::string)>;
    virtual ~Matchmaker() = default;
    virtual void Lobby(std::function<void(LobbyStatistics)> onSuccess, FailCallback onError) = 0;
    virtual void JoinRandom(const std::map<std::string, std::string>& expected, int maxPlayers, TicketCallback onSuccess,
                            FailCallback onError) = 0;
    virtual void Create(const std::string& name, const RoomOptions& options, TicketCallback onSuccess,
                        FailCallback onError) = 0;
    virtual void Join(const std::string& name, TicketCallback onSuccess, FailCallback onError) = 0;
    virtual void Leave(const RoomTicket& ticket) = 0;
};

enum class DisconnectCause { None, ClientLeft, BrokerLost, ConnectFailed, NotAuthorized, Timeout };

// The service's callbacks; override what you need.
class NetworkCallbacks {
public:
    virtual ~NetworkCallbacks() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    virtual void OnLobbyStatisticsUpdate(const std::vector<LobbyStatistics>&) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRandomFailed(const std::string&) {}
    virtual void OnJoinRoomFailed(const std::string&) {}
    virtual void OnCreateRoomFailed(const std::string&) {}
    virtual void OnPlayerEnteredRoom(const Player&) {}
    virtual void OnPlayerLeftRoom(const Player&) {}
    virtual void OnLeftRoom() {}
    // The room was lost without the player asking (the broker went away).
    virtual void OnDisconnected(DisconnectCause) {}
    // sender: the sending player's actor number, -1 when no player of the room sent it.
    virtual void OnEvent(uint8_t /*code*/, const NetworkValue& /*content*/, int /*sender*/) {}
};

// What a networked object's creation callback is given.
struct NetInstantiateInfo {
    class NetworkView* View = nullptr;
    bool IsMine = false;
    const NetworkValue::Array* InstantiationData = nullptr;  // null when it was made without any
};

// A component that wants to hear of its object's networked creation.
class NetworkBehaviour : public Component {
public:
    virtual void OnNetInstantiate(const NetInstantiateInfo&) {}
};

// The network identity of an object: its view id and owner. The owner's copy
// streams its pose; the other copies glide to what they receive.
class NetworkView : public Component {
public:
    int ViewID = 0;
    int OwnerActorNr = 0;
    bool IsMine = false;
    std::string PrefabPath;
    NetworkValue::Array InstantiationData;
    bool HasInstantiationData = false;

    void SetTarget(Vector3 position, Quaternion rotation);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    friend class NetworkClient;
    NetworkClient* client_ = nullptr;
    float sinceSent_ = 0;
    bool hasTarget_ = false;
    Vector3 targetPosition_;
    Quaternion targetRotation_;
};

class NetworkClient {
public:
    NetworkClient();
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // The game's own client; tests and benchmarks may make more.
    static NetworkClient& Default();
    // The matchmaker every new client starts with (the game sets its backend's).
    static inline std::function<std::shared_ptr<Matchmaker>()> DefaultMatchmaker;
    // Runs on every networked object just made, before its creation callbacks
    // (the game adds the components its templates leave to it).
    static inline std::function<void(GameObject&)> OnObjectMade;
    bool HasMatchmaker() const { return matchmaker_ != nullptr; }
    // The folders whose templates a peer may have made here (empty: any registered one).
    static inline std::vector<std::string> AllowedPrefabFolders;

    // Settings.
    std::string GameVersion;
    std::string NickName;
    float KeepAliveInBackground = 300;  // seconds the room is kept while the app is in the background
    int KeepAliveSeconds = 10;          // the broker's keep-alive: a dropped player is gone within 1.5 times it
    float SendRate = 10;                // poses a second
    int PoseQos = 0;                    // a late pose is worth nothing, so none is resent
    float ConnectTimeout = 5;           // seconds for the broker to answer
    void SetMatchmaker(std::shared_ptr<Matchmaker> matchmaker) { matchmaker_ = std::move(matchmaker); }

    void AddCallbackTarget(NetworkCallbacks* target);
    void RemoveCallbackTarget(NetworkCallbacks* target);

    // Master and lobby: the matchmaker is asked; its statistics reach the lobby.
    void ConnectUsingSettings();
    bool IsConnected() const { return connected_; }
    bool InLobby() const { return inLobby_; }
    void JoinLobby();
    void LeaveLobby() { inLobby_ = false; }

    // Rooms.
    void JoinRandomRoom(const std::map<std::string, std::string>& expectedProperties, int maxPlayers);
    void CreateRoom(const std::string& name, const RoomOptions& options);
    void JoinRoom(const std::string& name);
    void LeaveRoom();
    bool InRoom() const { return state_ == State::InRoom; }
    bool IsJoining() const { return state_ == State::Asking || state_ == State::Connecting; }
    const std::string& RoomName() const { return ticket_.Room; }
    const std::map<std::string, std::string>& RoomProperties() const { return ticket_.Properties; }
    int MaxPlayers() const { return ticket_.MaxPlayers; }
    // In the order the players came in (the local player where she joined).
    const std::vector<Player>& PlayerList() const { return players_; }
    const Player* LocalPlayer() const;
    const Player* FindPlayer(int actorNumber) const;

    // An event to every player of the room, the sender included, at QoS 1.
    bool RaiseEvent(uint8_t code, const NetworkValue::Array& content);
    // Makes a registered template locally as the player's networked object
    // (under `parent` when given) and announces it to the room with its data.
    GameObject* Instantiate(const std::string& prefabPath, Vector3 position, Quaternion rotation, int group,
                            const NetworkValue::Array* data, GameObject* parent = nullptr);
    NetworkView* GetView(int viewId) const;

    // Hands what arrived to the callbacks; runs on its own each frame that
    // something arrived, and may be called by hand (tests, benchmarks).
    void Service();
    // Every pose stream of this client's own views, at SendRate (NetworkView calls it).
    void SendPose(NetworkView& view);
    uint64_t PosesSent() const { return posesSent_; }

    // The payload forms, exposed for their tests.
    static std::string Encode(const NetworkValue& value);
    static bool Decode(const std::string& text, NetworkValue& out);

    // Every pose received from a peer, with its sending and arrival times
    // (wall clock, microseconds): what the load benchmark measures.
    std::function<void(const std::string& userId, int viewId, int64_t sentMicros, int64_t arrivedMicros)> OnPoseReceived;
    static int64_t NowMicros();

private:
    enum class State { Idle, Asking, Connecting, InRoom };
    struct Remote {
        Player player;
        std::vector<Ref<GameObject>> objects;
    };
    // Asks the matchmaker for a seat (kind: 0 random join, 1 create, 2 named join).
    void Ask(int kind, const std::function<void(Matchmaker&, Matchmaker::TicketCallback, Matchmaker::FailCallback)>& call);
    void StartTicket(RoomTicket ticket);
    void Fail(const std::string& why, int kind);
    void Handle(struct MqttEventHolder& e);
    void OnPresence(const std::string& user, const std::string& payload);
    void OnEventMessage(const std::string& user, const std::string& payload);
    void OnPoseMessage(const std::string& user, const std::string& payload, int64_t arrivedMicros);
    void PublishPresence();
    void DropRoom(bool destroyOwn);
    void RemovePlayer(const std::string& user, bool notify);
    std::string Topic(const std::string& user, const char* leaf) const;
    template <class F>
    void ForEachTarget(F f);

    std::shared_ptr<Matchmaker> matchmaker_;
    std::vector<NetworkCallbacks*> targets_;
    std::unique_ptr<MqttClient> mqtt_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    State state_ = State::Idle;
    int failKind_ = 0;  // 0 random join, 1 create, 2 named join
    bool connected_ = false, inLobby_ = false;
    RoomTicket ticket_;
    std::vector<Player> players_;
    std::map<std::string, Remote> remotes_;  // by user id
    std::vector<Ref<NetworkView>> ownViews_;
    int nextView_ = 1;
    int64_t connectStarted_ = 0;
    int generation_ = 0;
    uint64_t posesSent_ = 0;
};

}  // namespace Engine::Net

/*
 * Keeps one player in a room over MQTT: a matchmaker gives a ticket, the ticket leads to a broker,
 * and presence, events and poses travel as JSON on topics per player. state_ goes from Idle
 * through Asking and Connecting to InRoom, and generation_ rises with each question and each drop
 * so that late answers show as stale. Network events are posted to the main thread, where Service
 * feeds them to Handle, which changes the state or routes a message by the end of its topic. A
 * retained presence lists a player's objects; peers build copies from it and move them by her
 * poses.
 */
#include "engine/net/NetworkClient.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/net/MqttClient.h"

namespace Engine::Net {

using json = nlohmann::json;

namespace {

// Limits the recursion in both directions: ToJson writes an array at depth 8 as empty, FromJson
// refuses the value.
constexpr int kMaxDepth = 8;
// Counts the entries looked at in one presence, unusable ones included.
constexpr int kMaxObjectsPerPlayer = 4;

// JSON alone would not keep int and float apart, so floats, colours and vectors go into an object
// with one telling key: int 2 becomes 2, float 2 becomes {"f":2.0}.
json ToJson(const NetworkValue& v, int depth) {
    struct Visit {
        int depth;
        json operator()(std::nullptr_t) const { return nullptr; }
        json operator()(bool b) const { return b; }
        json operator()(int i) const { return i; }
        json operator()(float f) const { return json{{"f", f}}; }
        json operator()(const std::string& s) const { return s; }
        json operator()(const Color& c) const { return json{{"c", {c.r, c.g, c.b, c.a}}}; }
        json operator()(const Vector3& p) const { return json{{"v", {p.x, p.y, p.z}}}; }
        json operator()(const NetworkValue::Array& a) const {
            json out = json::array();
            if (depth >= kMaxDepth) return out;
            for (auto& e : a) out.push_back(ToJson(e, depth + 1));
            return out;
        }
    };
    return std::visit(Visit{depth}, v.storage());
}

// Wants exactly n numbers. On false, out may already be partly written, so callers use it only on
// true.
bool FloatsOf(const json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Reverses ToJson. When it returns false, out is untouched, because each assignment comes after
// the checks of its branch. A bare decimal such as 1.5 is refused, since floats come wrapped.
bool FromJson(const json& j, NetworkValue& out, int depth) {
    if (j.is_null()) out = nullptr;
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) {
        auto n = j.get<int64_t>();
        // Checked before narrowing: 3000000000 is refused instead of wrapping to a negative int.
        if (n < INT32_MIN || n > INT32_MAX) return false;
        out = static_cast<int>(n);
    } else if (j.is_string()) out = j.get<std::string>();
    else if (j.is_array()) {
        if (depth >= kMaxDepth) return false;
        NetworkValue::Array a;
        a.reserve(j.size());
        for (auto& e : j) {
            NetworkValue v;
            if (!FromJson(e, v, depth + 1)) return false;
            a.push_back(std::move(v));
        }
        out = std::move(a);
    } else if (j.is_object() && j.size() == 1) {
        // Large enough for the longest form, the four parts of a colour.
        float f[4];
        if (j.contains("f") && j["f"].is_number()) out = j["f"].get<float>();
        else if (j.contains("c") && FloatsOf(j["c"], 4, f)) out = Color(f[0], f[1], f[2], f[3]);
        else if (j.contains("v") && FloatsOf(j["v"], 3, f)) out = Vector3(f[0], f[1], f[2]);
        else return false;
    } else
        return false;
    return true;
}

// A broker drops the older of two connections with the same client id, so each connection gets a
// random one: 8 bytes as 16 hex digits, high half first, 0xa7 giving "a7".
std::string RandomId() {
    unsigned char b[8];
    RAND_bytes(b, sizeof b);
    static const char* hex = "0123456789abcdef";
    std::string s = "lumora-";
    for (unsigned char c : b) {
        s += hex[c >> 4];
        s += hex[c & 15];
    }
    return s;
}

// A user id as it may stand in a topic: letters, digits, '-' and '_'.
bool TopicSafe(const std::string& s) {
    // A '/' would shift the parts of the topic, and '+' or '#' are wildcards in a subscription.
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

// A nested type like MqttClient::Event cannot be declared ahead of its class; this wrapper can.
struct MqttEventHolder {
    MqttClient::Event event;
};

// --- NetworkView ---

void NetworkView::SetTarget(Vector3 position, Quaternion rotation) {
    targetPosition_ = position;
    targetRotation_ = rotation;
    // The first target is taken at once, so a new object does not glide in from where it was
    // created.
    if (!hasTarget_) {
        transform().set_position(position);
        transform().set_rotation(rotation);
    }
    hasTarget_ = true;
}

// An own view sends its pose at the client's rate; a peer's view moves towards the last target
// received.
void NetworkView::Update() {
    if (IsMine) {
        // DropRoom clears the client, after which the view sends nothing.
        if (!client_) return;
        // Unscaled time, so poses keep going out while game time is slowed or stopped.
        sinceSent_ += Time::unscaledDeltaTime();
        // A rate of 10 means at least 0.1 s between poses. The remainder is dropped, so with
        // frames of 0.04 s a pose leaves every third frame, after 0.12 s. A rate of 0 sends none.
        if (client_->SendRate > 0 && sinceSent_ >= 1.0f / client_->SendRate) {
            sinceSent_ = 0;
            client_->SendPose(*this);
        }
        return;
    }
    if (!hasTarget_) return;
    // Glide over about two pose intervals, so that a late pose does not jerk.
    float k = Mathf::Clamp01(Time::deltaTime() * 12.0f);
    // At 60 frames a second k is 0.2, a fifth of the remaining way per frame; from a frame of 1/12
    // s upwards it is 1 and the view lands on the target.
    transform().set_position(Vector3::Lerp(transform().position(), targetPosition_, k));
    transform().set_rotation(Quaternion::Slerp(transform().rotation(), targetRotation_, k));
}

void NetworkView::OnDestroy() { client_ = nullptr; }

// --- NetworkClient ---

NetworkClient::NetworkClient() {
    // Without a default, matchmaker_ stays null and the calls that need one return early.
    if (DefaultMatchmaker) matchmaker_ = DefaultMatchmaker();
}

NetworkClient::~NetworkClient() {
    *alive_ = false;
    if (mqtt_) mqtt_->Disconnect();
}

NetworkClient& NetworkClient::Default() {
    // Made at the first call, so DefaultMatchmaker has to be set by then to have an effect here.
    static NetworkClient client;
    return client;
}

// Wall clock with the same epoch as the arrival stamp in MqttClient, so a pose's send and arrival
// times can be compared as far as the two machines' clocks agree.
int64_t NetworkClient::NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void NetworkClient::AddCallbackTarget(NetworkCallbacks* target) {
    // Adding a target twice has no effect; otherwise it would get each callback twice.
    if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
}

void NetworkClient::RemoveCallbackTarget(NetworkCallbacks* target) {
    targets_.erase(std::remove(targets_.begin(), targets_.end(), target), targets_.end());
}

template <class F>
void NetworkClient::ForEachTarget(F f) {
    // A callback may remove targets (a scene change): walk a copy and skip the removed.
    auto copy = targets_;
    // A target added during the round is not in the copy and hears from the next round on.
    for (auto* t : copy)
        if (std::find(targets_.begin(), targets_.end(), t) != targets_.end()) f(*t);
}

// Uses the lobby question as a test of whether the matchmaker answers; no connection is held open
// by it.
void NetworkClient::ConnectUsingSettings() {
    if (!matchmaker_) {
        Log::Warning("Network: no matchmaker to connect to");
        return;
    }
    // An answer may come after this client is gone. The weak pointer expires together with it, so
    // the callbacks look at it before they touch any member.
    std::weak_ptr<bool> alive = alive_;
    matchmaker_->Lobby(
        [this, alive](LobbyStatistics) {
            if (alive.expired()) return;
            connected_ = true;
            ForEachTarget([](NetworkCallbacks& t) { t.OnConnectedToMaster(); });
        },
        [this, alive](std::string why) {
            if (alive.expired()) return;
            Log::Warning("Network: cannot reach the matchmaker: " + why);
            connected_ = false;
            ForEachTarget([](NetworkCallbacks& t) { t.OnDisconnected(DisconnectCause::ConnectFailed); });
        });
}

// On success the targets hear OnJoinedLobby first and the statistics second. A failure is only
// logged; no target is told.
void NetworkClient::JoinLobby() {
    if (!matchmaker_) return;
    std::weak_ptr<bool> alive = alive_;
    matchmaker_->Lobby(
        [this, alive](LobbyStatistics stats) {
            if (alive.expired()) return;
            inLobby_ = true;
            ForEachTarget([](NetworkCallbacks& t) { t.OnJoinedLobby(); });
            std::vector<LobbyStatistics> list{stats};
            ForEachTarget([&](NetworkCallbacks& t) { t.OnLobbyStatisticsUpdate(list); });
        },
        [alive](std::string why) {
            if (!alive.expired()) Log::Warning("Network: the lobby did not answer: " + why);
        });
}

// Allows one question at a time: a call made in any state but Idle is dropped without a callback.
// kind selects the failure callback in Fail: 0 random, 1 create, 2 join by name.
void NetworkClient::Ask(int kind, const std::function<void(Matchmaker&, Matchmaker::TicketCallback, Matchmaker::FailCallback)>& call) {
    if (state_ != State::Idle || !matchmaker_) return;
    // State and generation are set before the call, so an answer given from inside it already
    // finds them right.
    state_ = State::Asking;
    std::weak_ptr<bool> alive = alive_;
    // If the question was number 5 and the player leaves, DropRoom raises the counter to 6 and the
    // answer, still holding 5, is ignored.
    int gen = ++generation_;
    // An answer to a question given up (the player left meanwhile) is dropped.
    call(
        *matchmaker_,
        [this, alive, gen](RoomTicket t) {
            if (!alive.expired() && gen == generation_) StartTicket(std::move(t));
        },
        [this, alive, gen, kind](std::string why) {
            if (!alive.expired() && gen == generation_) Fail(why, kind);
        });
}

void NetworkClient::JoinRandomRoom(const std::map<std::string, std::string>& expected, int maxPlayers) {
    // Capturing by reference works because Ask runs this before it returns; only the two callbacks
    // live on.
    Ask(0, [&](Matchmaker& m, Matchmaker::TicketCallback ok, Matchmaker::FailCallback err) {
        m.JoinRandom(expected, maxPlayers, std::move(ok), std::move(err));
    });
}

void NetworkClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    Ask(1, [&](Matchmaker& m, Matchmaker::TicketCallback ok, Matchmaker::FailCallback err) {
        m.Create(name, options, std::move(ok), std::move(err));
    });
}

void NetworkClient::JoinRoom(const std::string& name) {
    Ask(2, [&](Matchmaker& m, Matchmaker::TicketCallback ok, Matchmaker::FailCallback err) {
        m.Join(name, std::move(ok), std::move(err));
    });
}

void NetworkClient::Fail(const std::string& why, int kind) {
    // Idle before the targets are told, so a callback may start the next attempt at once. The
    // connection is not touched here; callers drop it first.
    state_ = State::Idle;
    Log::Info("Network: joining failed: " + why);
    if (kind == 0) ForEachTarget([&](NetworkCallbacks& t) { t.OnJoinRandomFailed(why); });
    else if (kind == 1) ForEachTarget([&](NetworkCallbacks& t) { t.OnCreateRoomFailed(why); });
    else if (kind == 2) ForEachTarget([&](NetworkCallbacks& t) { t.OnJoinRoomFailed(why); });
    else ForEachTarget([](NetworkCallbacks& t) { t.OnDisconnected(DisconnectCause::ConnectFailed); });
}

// For room R1, user u7 and leaf "pose" the topic ends in R1/p/u7/pose, which Handle takes apart
// again.
std::string NetworkClient::Topic(const std::string& user, const char* leaf) const {
    return "lumora/r/" + ticket_.RoomId + "/p/" + user + "/" + leaf;
}

void NetworkClient::StartTicket(RoomTicket ticket) {
    // Both ids become parts of topics, so they are checked before anything is built from them.
    if (!TopicSafe(ticket.RoomId) || !TopicSafe(ticket.Username)) {
        Fail("the matchmaker's ticket is not usable", 3);
        return;
    }
    ticket_ = std::move(ticket);
    state_ = State::Connecting;
    mqtt_ = std::make_unique<MqttClient>(RandomId());
    std::weak_ptr<bool> alive = alive_;
    // Runs on the network thread, so it only posts; Service and all callbacks stay on the main
    // thread. Set before Connect so that the first event already wakes it.
    mqtt_->SetNotifier([this, alive] {
        MainThread::Post([this, alive] {
            if (!alive.expired()) Service();
        });
    });
    // Dropping out clears her presence, and with it her fairy on every screen.
    mqtt_->SetWill(Topic(ticket_.Username, "presence"), "", 1, true);
    connectStarted_ = NowMicros();
    if (!mqtt_->Connect(ticket_.Host, ticket_.Port, ticket_.Username, ticket_.Password, KeepAliveSeconds)) {
        // Freed before Fail, since a callback there may begin a new attempt that makes its own
        // client.
        mqtt_.reset();
        Fail("the broker cannot be reached", 3);
        return;
    }
    // Nothing must wait for ever on a broker that does not answer.
    int gen = generation_;
    // The function reposts itself, so it holds itself only weakly: a strong capture would be a
    // cycle that is never freed. The posted task keeps it alive until its next run.
    auto check = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = check;
    *check = [this, alive, gen, weak] {
        // Ends the chain once the room is joined, left or failed.
        if (alive.expired() || gen != generation_ || state_ != State::Connecting) return;
        // ConnectTimeout is in seconds: 10 becomes 10000000 microseconds.
        if (NowMicros() - connectStarted_ > static_cast<int64_t>(ConnectTimeout * 1e6f)) {
            Log::Warning("Network: the broker did not answer in time");
            DropRoom(true);
            Fail("time-out", 3);
            return;
        }
        if (auto again = weak.lock()) MainThread::Post([again] { (*again)(); });
    };
    MainThread::Post([check] { (*check)(); });
}

// Null until the room is joined. Like FindPlayer it points into players_, so the pointer must not
// be kept across players coming or going.
const Player* NetworkClient::LocalPlayer() const {
    for (auto& p : players_)
        if (p.IsLocal) return &p;
    return nullptr;
}

const Player* NetworkClient::FindPlayer(int actor) const {
    for (auto& p : players_)
        if (p.ActorNumber == actor) return &p;
    return nullptr;
}

void NetworkClient::Service() {
    if (!mqtt_) return;
    // Poll hands over its vector, so the loop stays valid even if a callback frees the client. The
    // rest of the batch is then dropped.
    for (auto& e : mqtt_->Poll()) {
        if (!mqtt_) return;  // a callback left the room
        MqttEventHolder h{std::move(e)};
        Handle(h);
    }
}

void NetworkClient::Handle(MqttEventHolder& h) {
    auto& e = h.event;
    switch (e.kind) {
        case MqttClient::EventKind::Connected:
            if (state_ != State::Connecting) return;
            // The wildcard takes in the whole room, this player's own topics too, so her messages
            // come back and the handlers have to deal with the echo.
            mqtt_->Subscribe("lumora/r/" + ticket_.RoomId + "/#", 1);
            return;
        case MqttClient::EventKind::Subscribed: {
            if (state_ != State::Connecting) return;
            // Codes from 0x80 up are refusals in MQTT.
            if (e.code >= 0x80) {
                DropRoom(true);
                Fail("the room's topics are not open to this player", 3);
                return;
            }
            state_ = State::InRoom;
            // Put at the front because peers' presences may have been handled while still
            // connecting, so the list need not be empty.
            players_.insert(players_.begin(), Player{ticket_.ActorNumber, ticket_.Username, NickName, true});
            // Goes out before the targets are told. Objects they create in OnJoinedRoom publish it
            // again with the new list.
            PublishPresence();
            ForEachTarget([](NetworkCallbacks& t) { t.OnJoinedRoom(); });
            return;
        }
        case MqttClient::EventKind::ConnectFailed:
        case MqttClient::EventKind::Disconnected: {
            if (state_ == State::Idle) return;
            // Kept for the choice of callback below, as the state is reset before it is made.
            bool wasIn = state_ == State::InRoom;
            Log::Warning(std::string("Network: the broker ") + (wasIn ? "went away" : "refused the connection"));
            DropRoom(true);
            // DropRoom leaves state_ alone, so it is set here, before any callback.
            state_ = State::Idle;
            if (wasIn) {
                ForEachTarget([](NetworkCallbacks& t) { t.OnDisconnected(DisconnectCause::BrokerLost); });
            } else {
                // The event belongs to the holder in Service, so it is still readable although
                // DropRoom has freed the client.
                Fail(e.kind == MqttClient::EventKind::ConnectFailed ? "not authorized" : "connection lost", 3);
            }
            return;
        }
        case MqttClient::EventKind::Message: break;
    }
    // Messages count while connecting too, as retained presences can arrive ahead of the
    // subscription's answer.
    if (state_ != State::InRoom && state_ != State::Connecting) return;
    // lumora/r/<room>/p/<user>/<leaf>
    const std::string prefix = "lumora/r/" + ticket_.RoomId + "/p/";
    if (e.topic.rfind(prefix, 0) != 0) return;
    // "u7/pose" splits into user u7 and leaf "pose". A further slash stays in the leaf, which then
    // matches none of the three names.
    std::string rest = e.topic.substr(prefix.size());
    auto slash = rest.find('/');
    if (slash == std::string::npos) return;
    std::string user = rest.substr(0, slash), leaf = rest.substr(slash + 1);
    if (!TopicSafe(user)) return;
    if (leaf == "presence") OnPresence(user, e.payload);
    else if (leaf == "ev") OnEventMessage(user, e.payload);
    else if (leaf == "pose") OnPoseMessage(user, e.payload, e.arrivedMicros);
}

// Sends the full state each time, retained, so a newcomer gets it on subscribing without asking.
// It has to be called again whenever an own object is added.
void NetworkClient::PublishPresence() {
    if (!mqtt_) return;
    json objects = json::array();
    for (auto& ref : ownViews_) {
        // Null once the view is gone; such an object drops out of the list with the next presence.
        NetworkView* v = ref.get();
        if (!v) continue;
        Vector3 p = v->transform().position();
        Quaternion q = v->transform().rotation();
        json o = {{"view", v->ViewID}, {"prefab", v->PrefabPath}, {"pos", {p.x, p.y, p.z}}, {"rot", {q.x, q.y, q.z, q.w}}};
        if (v->HasInstantiationData) o["data"] = ToJson(NetworkValue(v->InstantiationData), 0);
        objects.push_back(std::move(o));
    }
    json presence = {{"nick", NickName}, {"actor", ticket_.ActorNumber}, {"objects", std::move(objects)}};
    mqtt_->Publish(Topic(ticket_.Username, "presence"), presence.dump(), 1, true);
}

void NetworkClient::OnPresence(const std::string& user, const std::string& payload) {
    if (user == ticket_.Username) return;  // her own, echoed
    // An empty presence means she is gone, by a clean goodbye or through her will.
    if (payload.empty()) {
        RemovePlayer(user, true);
        return;
    }
    json doc = json::parse(payload, nullptr, false);
    // The object test comes first because value throws on other types. A missing actor reads as
    // null and fails the integer test.
    if (!doc.is_object() || !doc.value("actor", json()).is_number_integer()) {
        Log::Warning("Network: a presence that cannot be read was dropped");
        return;
    }
    auto it = remotes_.find(user);
    bool isNew = it == remotes_.end();
    Remote& r = remotes_[user];
    r.player.UserId = user;
    r.player.ActorNumber = doc["actor"].get<int>();
    r.player.NickName = doc.value("nick", json()).is_string() ? doc["nick"].get<std::string>() : "";
    if (r.player.NickName.size() > 64) r.player.NickName.resize(64);
    if (isNew) {
        Log::Info("Network: player " + std::to_string(r.player.ActorNumber) + " came into the room");
        players_.push_back(r.player);
        Player copy = r.player;
        ForEachTarget([&](NetworkCallbacks& t) { t.OnPlayerEnteredRoom(copy); });
    } else {
        // A repeated presence refreshes number and nickname in place, without a callback.
        for (auto& p : players_)
            if (p.UserId == user) p = r.player;
    }
    const json& objects = doc.value("objects", json::array());
    if (!objects.is_array()) return;
    int made = 0;
    for (auto& o : objects) {
        // The count rises before the entry is checked, so a fifth entry is not looked at even if
        // the first four were unusable.
        if (++made > kMaxObjectsPerPlayer) break;
        if (!o.is_object() || !o.value("view", json()).is_number_integer() || !o.value("prefab", json()).is_string())
            continue;
        // Actor 3 has the ids 3000 to 3999, as 3002 / 1000 is 3. An id GetView already knows comes
        // from a repeated presence; its object is left as it is.
        int viewId = o["view"].get<int>();
        // A view id belongs to its owner's range: nobody makes objects in another's name.
        if (viewId / 1000 != r.player.ActorNumber || GetView(viewId)) continue;
        std::string path = o["prefab"].get<std::string>();
        // An empty list allows every folder; otherwise the path has to begin with one of the
        // entries.
        bool allowed = AllowedPrefabFolders.empty() ||
                       std::any_of(AllowedPrefabFolders.begin(), AllowedPrefabFolders.end(),
                                   [&](const std::string& f) { return path.rfind(f, 0) == 0; });
        // A path can begin with an allowed folder and still climb out of it with "..", so the
        // prefix alone does not decide.
        if (!allowed || path.find("..") != std::string::npos || !Resources::HasPrefab(path)) {
            Log::Warning("Network: a peer's object names no known template");
            continue;
        }
        GameObject* go = Resources::Instantiate(path);
        if (!go) continue;
        // Runs before the view is attached and placed, as it does in Instantiate for own objects.
        if (OnObjectMade) OnObjectMade(*go);
        auto* view = go->AddComponent<NetworkView>();
        view->ViewID = viewId;
        view->OwnerActorNr = r.player.ActorNumber;
        view->IsMine = false;
        view->PrefabPath = path;
        view->client_ = this;
        float f[4];
        Vector3 pos;
        Quaternion rot;
        // Missing or malformed numbers leave the default place; the object is made all the same.
        if (FloatsOf(o.value("pos", json()), 3, f)) pos = {f[0], f[1], f[2]};
        if (FloatsOf(o.value("rot", json()), 4, f)) rot = Quaternion(f[0], f[1], f[2], f[3]);
        view->SetTarget(pos, rot);
        NetworkValue data;
        if (o.contains("data")) {
            // Only an array counts as creation data, the one form PublishPresence writes.
            if (FromJson(o["data"], data, 0) && data.Is<NetworkValue::Array>()) {
                view->InstantiationData = *data.Get<NetworkValue::Array>();
                view->HasInstantiationData = true;
            } else {
                Log::Warning("Network: a peer's creation data cannot be read; her object is made without it");
            }
        }
        // Recorded so that RemovePlayer and DropRoom can destroy it and GetView can find it.
        r.objects.emplace_back(go);
        NetInstantiateInfo info{view, false, view->HasInstantiationData ? &view->InstantiationData : nullptr};
        // Last, so that the behaviours, those on inactive children included, find id, owner, place
        // and data in position.
        for (auto* b : go->GetComponentsInChildren<NetworkBehaviour>(true)) b->OnNetInstantiate(info);
    }
}

void NetworkClient::RemovePlayer(const std::string& user, bool notify) {
    auto it = remotes_.find(user);
    if (it == remotes_.end()) return;
    // Copied because erasing the entry frees it, while the targets are told only after both lists
    // are up to date.
    Player gone = it->second.player;
    // An object already destroyed elsewhere reads null and is skipped.
    for (auto& ref : it->second.objects)
        if (GameObject* go = ref.get()) GameObject::Destroy(go);
    remotes_.erase(it);
    players_.erase(std::remove_if(players_.begin(), players_.end(), [&](const Player& p) { return p.UserId == user; }),
                   players_.end());
    if (notify) ForEachTarget([&](NetworkCallbacks& t) { t.OnPlayerLeftRoom(gone); });
}

void NetworkClient::OnEventMessage(const std::string& user, const std::string& payload) {
    json doc = json::parse(payload, nullptr, false);
    if (!doc.is_object() || !doc.value("code", json()).is_number_integer()) return;
    int code = doc["code"].get<int>();
    // The code is handed on as uint8_t; 256 would otherwise arrive as 0.
    if (code < 0 || code > 255) return;
    NetworkValue content;
    // An event without data is fine and delivers a null value.
    if (doc.contains("data") && !FromJson(doc["data"], content, 0)) {
        Log::Warning("Network: an event that cannot be read was dropped");
        return;
    }
    // The sender is known from her topic, which only she may publish to.
    int sender = -1;
    // Her own events arrive here as well. RaiseEvent does not call the targets itself, so this
    // echo is how the local player hears them. The sender stays -1 for a user whose presence has
    // not come yet.
    if (user == ticket_.Username) sender = ticket_.ActorNumber;
    else if (auto it = remotes_.find(user); it != remotes_.end()) sender = it->second.player.ActorNumber;
    uint8_t c = static_cast<uint8_t>(code);
    ForEachTarget([&](NetworkCallbacks& t) { t.OnEvent(c, content, sender); });
}

void NetworkClient::OnPoseMessage(const std::string& user, const std::string& payload, int64_t arrivedMicros) {
    if (user == ticket_.Username) return;
    auto it = remotes_.find(user);
    json doc = json::parse(payload, nullptr, false);
    if (!doc.is_object() || !doc.value("view", json()).is_number_integer()) return;
    int viewId = doc["view"].get<int>();
    // The timing hook comes before the checks on player and view, so it also sees poses that move
    // nothing here.
    if (OnPoseReceived && doc.value("t", json()).is_number_integer())
        OnPoseReceived(user, viewId, doc["t"].get<int64_t>(), arrivedMicros);
    if (it == remotes_.end()) return;
    NetworkView* view = GetView(viewId);
    // The owner has to match the topic's user, so a player's poses move her own objects and nobody
    // else's.
    if (!view || view->OwnerActorNr != it->second.player.ActorNumber) return;
    float p[3], q[4];
    // Both lists are read in full before the target changes, so half a pose is never applied.
    if (!FloatsOf(doc.value("p", json()), 3, p) || !FloatsOf(doc.value("r", json()), 4, q)) return;
    view->SetTarget({p[0], p[1], p[2]}, Quaternion(q[0], q[1], q[2], q[3]));
}

void NetworkClient::SendPose(NetworkView& view) {
    if (state_ != State::InRoom || !mqtt_) return;
    Vector3 p = view.transform().position();
    Quaternion q = view.transform().rotation();
    json doc = {{"view", view.ViewID}, {"p", {p.x, p.y, p.z}}, {"r", {q.x, q.y, q.z, q.w}}, {"t", NowMicros()}};
    // Not retained: an old pose is of no use to a newcomer, who gets the place from the presence.
    // The counter rises only for poses the library accepted.
    if (mqtt_->Publish(Topic(ticket_.Username, "pose"), doc.dump(), PoseQos, false)) ++posesSent_;
}

// True means handed to the library, not delivered. QoS 1 is at least once, so a receiver may see
// an event twice.
bool NetworkClient::RaiseEvent(uint8_t code, const NetworkValue::Array& content) {
    if (state_ != State::InRoom || !mqtt_) return false;
    json doc = {{"code", code}, {"data", ToJson(NetworkValue(content), 0)}};
    return mqtt_->Publish(Topic(ticket_.Username, "ev"), doc.dump(), 1, false);
}

// Makes an own object and announces it; null outside a room or when the template cannot be made.
GameObject* NetworkClient::Instantiate(const std::string& prefabPath, Vector3 position, Quaternion rotation, int,
                                       const NetworkValue::Array* data, GameObject* parent) {
    if (state_ != State::InRoom) return nullptr;
    GameObject* go = Resources::Instantiate(prefabPath, parent);
    if (!go) return nullptr;
    if (OnObjectMade) OnObjectMade(*go);
    // Set after parenting and in world space, so the object ends up at this place whatever the
    // parent's transform is.
    go->transform().set_position(position);
    go->transform().set_rotation(rotation);
    auto* view = go->AddComponent<NetworkView>();
    // Actor 3's first object in a room is 3001. The thousands name the owner, which OnPresence
    // checks on the other side, and leave room for ids up to 3999.
    view->ViewID = ticket_.ActorNumber * 1000 + nextView_++;
    view->OwnerActorNr = ticket_.ActorNumber;
    view->IsMine = true;
    view->PrefabPath = prefabPath;
    view->client_ = this;
    if (data) {
        view->InstantiationData = *data;
        view->HasInstantiationData = true;
    }
    ownViews_.emplace_back(view);
    // Has to follow the lines above: the presence is built from ownViews_ and reads the view's id,
    // path, place and data.
    PublishPresence();
    NetInstantiateInfo info{view, true, data ? &view->InstantiationData : nullptr};
    for (auto* b : go->GetComponentsInChildren<NetworkBehaviour>(true)) b->OnNetInstantiate(info);
    return go;
}

// Looks through own views first, then through each peer's objects; null when none carries the id.
NetworkView* NetworkClient::GetView(int viewId) const {
    for (auto& ref : ownViews_)
        if (auto* v = ref.get(); v && v->ViewID == viewId) return v;
    for (auto& [user, r] : remotes_)
        for (auto& ref : r.objects)
            if (GameObject* go = ref.get())
                if (auto* v = go->GetComponent<NetworkView>(); v && v->ViewID == viewId) return v;
    return nullptr;
}

// Ends the connection and forgets the room, but neither changes state_ nor tells the targets;
// callers do both.
void NetworkClient::DropRoom(bool destroyOwn) {
    // Makes answers and timeout checks still under way stale.
    ++generation_;
    if (mqtt_) {
        // Cleared first, so that events queued while the connection closes no longer post a
        // Service call.
        mqtt_->SetNotifier(nullptr);
        mqtt_->Disconnect();
        mqtt_.reset();
    }
    for (auto& [user, r] : remotes_)
        for (auto& ref : r.objects)
            if (GameObject* go = ref.get()) GameObject::Destroy(go);
    remotes_.clear();
    if (destroyOwn)
        for (auto& ref : ownViews_)
            if (NetworkView* v = ref.get()) {
                // Own objects stay in the scene and are only detached: with no client and IsMine
                // false, Update neither sends nor, lacking a target, moves them.
                v->client_ = nullptr;
                v->IsMine = false;
            }
    ownViews_.clear();
    players_.clear();
    // Ids start over with the next room.
    nextView_ = 1;
}

void NetworkClient::LeaveRoom() {
    // While a question is still open this gives it up: DropRoom raises the generation, so a late
    // ticket is ignored.
    if (state_ == State::Idle) return;
    bool wasIn = state_ == State::InRoom;
    // A clean goodbye: her presence is cleared at once, as her will would.
    if (mqtt_ && wasIn) mqtt_->Publish(Topic(ticket_.Username, "presence"), "", 1, true);
    if (matchmaker_ && !ticket_.Username.empty()) matchmaker_->Leave(ticket_);
    // After the publish above, which needs the connection that this closes.
    DropRoom(true);
    state_ = State::Idle;
    // Giving up before the room was joined brings no callback.
    if (wasIn) ForEachTarget([](NetworkCallbacks& t) { t.OnLeftRoom(); });
}

// The same form as the data of events and presences, so Decode reads either.
std::string NetworkClient::Encode(const NetworkValue& value) { return ToJson(value, 0).dump(); }

bool NetworkClient::Decode(const std::string& text, NetworkValue& out) {
    json doc = json::parse(text, nullptr, false);
    // Malformed text; out keeps its old value, as it does when FromJson refuses.
    if (doc.is_discarded()) return false;
    return FromJson(doc, out, 0);
}

}  // namespace Engine::Net

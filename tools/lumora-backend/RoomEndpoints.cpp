/*
 * Keeps multiplayer rooms in memory and gives each seat its own login on an MQTT broker. A request
 * reserves a seat under mutex_, then asks the broker's dynamic security for a role and a client of
 * the seat's name, and the reply carries the credentials and the broker's address. Presence
 * messages coming back from the broker mark a seat as taken or free it. Code that drops seats
 * under mutex_ collects their users in a freed list, and the broker is told once the lock is
 * released. Broker answers arrive on mosquitto's own thread and meet the waiting request through
 * answers_ and controlDone_, guarded by controlMutex_.
 */
#include "RoomEndpoints.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <algorithm>
#include <chrono>

#include "BackendService.h"

namespace LumoraBackend {

using json = nlohmann::json;

namespace {

constexpr const char* kControl = "$CONTROL/dynamic-security/v1";
constexpr const char* kControlResponse = "$CONTROL/dynamic-security/v1/response";

// Steady clock, so a change of the system time neither ages nor renews a reservation. The value
// has no meaning as a date; use it for differences within this process.
int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// A room property or name: short, printable, no topic wildcards.
bool PlainValue(const json& v, size_t maxBytes) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    // The cast matters: where char is signed, the bytes of a UTF-8 letter are negative and would
    // count as control characters. An empty string passes, so callers that need a text must check
    // for that themselves.
    return s.size() <= maxBytes && std::none_of(s.begin(), s.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
           });
}

// The subscription made in Start and the part numbers in Presence spell out the same layout, so
// all three must change together.
std::string RoomPrefix(const std::string& roomId) { return "lumora/r/" + roomId; }

// A small map of short texts (room properties); false when it is not one.
bool ReadProperties(const json& body, const char* key, std::map<std::string, std::string>& out) {
    // A missing key is fine and leaves out as it was. The check also has to come before body[key],
    // because a const json must not be indexed with a key it lacks. After a false return, out may
    // already hold some of the entries.
    if (!body.contains(key)) return true;
    const json& v = body[key];
    if (!v.is_object() || v.size() > 8) return false;
    for (auto& [k, value] : v.items()) {
        if (!PlainValue(value, 64) || k.size() > 32) return false;
        out[k] = value.get<std::string>();
    }
    return true;
}

}  // namespace

RoomEndpoints::RoomEndpoints(RoomOptions options) : options_(std::move(options)) {
    // Players may reach the broker by another address than this backend does. An empty host or a
    // port of 0 means both use the same one, and each falls back on its own.
    if (options_.publicHost.empty()) options_.publicHost = options_.brokerHost;
    if (options_.publicPort == 0) options_.publicPort = options_.brokerPort;
}

RoomEndpoints::~RoomEndpoints() {
    if (!admin_) return;
    // Disconnect comes first: without force, mosquitto_loop_stop waits for the network thread,
    // which ends only once the client has been disconnected. Destroying the client comes last,
    // when no callback can still be using it.
    mosquitto_disconnect(admin_);
    mosquitto_loop_stop(admin_, false);
    mosquitto_destroy(admin_);
}

bool RoomEndpoints::Start() {
    if (options_.brokerHost.empty()) return false;
    mosquitto_lib_init();
    // The random part keeps two backends apart, since a broker drops an existing connection when
    // another client arrives with the same id. Passing this makes the object the user pointer of
    // the callbacks below, so it must stay at its address until the destructor has run.
    admin_ = mosquitto_new(("lumora-backend-" + RandomHex(6)).c_str(), true, this);
    if (!admin_) return false;
    mosquitto_int_option(admin_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_username_pw_set(admin_, options_.adminUser.c_str(), options_.adminPassword.c_str());
    mosquitto_message_callback_set(admin_, [](mosquitto* m, void* self, const mosquitto_message* msg) {
        OnMessage(m, self, msg);
    });
    // Subscriptions are made again after every reconnect.
    mosquitto_connect_callback_set(admin_, [](mosquitto* m, void*, int rc) {
        // A non-zero rc means the broker refused the connection, so there is nothing to subscribe
        // on.
        if (rc != 0) return;
        const char* topics[] = {kControlResponse, "lumora/r/+/p/+/presence"};
        mosquitto_subscribe_multiple(m, nullptr, 2, const_cast<char* const*>(topics), 1, 0, nullptr);
    });
    mosquitto_subscribe_callback_set(admin_, [](mosquitto*, void* selfPtr, int, int, const int*) {
        auto* self = static_cast<RoomEndpoints*>(selfPtr);
        // Runs on mosquitto's thread while Start waits below. The flag is set under the mutex so
        // that the wake-up cannot fall between Start's test of it and its sleep.
        std::lock_guard<std::mutex> lock(self->controlMutex_);
        self->subscribed_ = true;
        self->controlDone_.notify_all();
    });
    int rc = mosquitto_connect(admin_, options_.brokerHost.c_str(), options_.brokerPort, 30);
    if (rc != MOSQ_ERR_SUCCESS) {
        LogLine(std::string("lumora-backend: cannot reach the broker: ") + mosquitto_strerror(rc));
        mosquitto_destroy(admin_);
        // With admin_ back at null the routes answer 503, and the destructor has nothing left to
        // take down.
        admin_ = nullptr;
        return false;
    }
    mosquitto_loop_start(admin_);
    {
        // The subscription has to stand before the first command is sent, or the answer to that
        // command would be published with nobody listening and Control would run into its timeout.
        std::unique_lock<std::mutex> lock(controlMutex_);
        if (!controlDone_.wait_for(lock, std::chrono::seconds(5), [&] { return subscribed_; })) {
            LogLine("lumora-backend: the broker did not take the backend's subscriptions");
            return false;
        }
    }
    // The broker's dynamic security must be there to answer.
    if (!Control(json{{"commands", {{{"command", "getDefaultACLAccess"}}}}}, true)) {
        LogLine("lumora-backend: the broker's dynamic security does not answer");
        return false;
    }
    return true;
}

// Sends a batch of commands and, with wait, blocks up to 3 seconds for its result. True then means
// the broker accepted the whole batch; without wait it means only that the message was handed to
// mosquitto. Never wait on mosquitto's thread or while holding mutex_: the answer is delivered by
// that thread, which may itself be held up on mutex_ in Presence.
bool RoomEndpoints::Control(json commands, bool wait) {
    if (!admin_) return false;
    std::string id;
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        id = "c" + std::to_string(++correlation_);
    }
    auto& list = commands["commands"];
    // One mark per batch is enough, as OnMessage looks for it across all responses of a message.
    // For createRole and createClient, the id, say c7, travels on createClient alone.
    if (!list.empty()) list.back()["correlationData"] = id;
    std::string text = commands.dump();
    if (mosquitto_publish(admin_, nullptr, kControl, static_cast<int>(text.size()), text.data(), 1, false) !=
        MOSQ_ERR_SUCCESS)
        return false;
    if (!wait) return true;
    std::unique_lock<std::mutex> lock(controlMutex_);
    // The answer may come in before this wait begins. The predicate is tested first, so an answer
    // already stored is found without a notification.
    if (!controlDone_.wait_for(lock, std::chrono::seconds(3), [&] { return answers_.count(id) > 0; })) return false;
    json answer = std::move(answers_[id]);
    answers_.erase(id);
    return answer.value("ok", false);
}

void RoomEndpoints::OnMessage(mosquitto*, void* selfPtr, const void* message) {
    auto* self = static_cast<RoomEndpoints*>(selfPtr);
    auto* msg = static_cast<const mosquitto_message*>(message);
    std::string topic = msg->topic ? msg->topic : "";
    if (topic == kControlResponse) {
        // Parsing without exceptions matters here, because this is called back from the C library.
        // Bad JSON gives a discarded value, which is no object and is dropped by the next test.
        json doc = json::parse(std::string(static_cast<const char*>(msg->payload), static_cast<size_t>(msg->payloadlen)),
                               nullptr, false);
        if (!doc.is_object() || !doc.value("responses", json()).is_array()) return;
        bool ok = true;
        std::string id;
        for (auto& r : doc["responses"]) {
            // One error fails the batch: if createRole is refused and createClient, which carries
            // the id, succeeds, the stored result is still false.
            if (r.contains("error")) ok = false;
            if (r.value("correlationData", json()).is_string()) id = r["correlationData"];
        }
        if (id.empty()) return;
        std::lock_guard<std::mutex> lock(self->controlMutex_);
        self->answers_[id] = json{{"ok", ok}};
        self->controlDone_.notify_all();
        return;
    }
    // An empty payload means the player is gone, whatever the payload says otherwise. This is also
    // how an MQTT client clears a retained message.
    self->Presence(topic, msg->payloadlen > 0);
}

void RoomEndpoints::Presence(const std::string& topic, bool present) {
    // lumora/r/<room>/p/<user>/presence
    std::vector<std::string> parts;
    size_t start = 0;
    // The loop goes one past the end so that the last part is pushed too. For
    // lumora/r/r7a/p/p1/presence it yields six parts, with the room r7a at index 2 and the user p1
    // at index 4.
    for (size_t i = 0; i <= topic.size(); ++i)
        if (i == topic.size() || topic[i] == '/') {
            parts.push_back(topic.substr(start, i - start));
            start = i + 1;
        }
    if (parts.size() != 6) return;
    const std::string& roomId = parts[2];
    const std::string& user = parts[4];
    std::vector<std::string> freed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto room = rooms_.find(roomId);
        if (room == rooms_.end()) return;
        auto seat = std::find_if(room->second.seats.begin(), room->second.seats.end(),
                                 [&](const Seat& s) { return s.user == user; });
        // A user without a seat is ignored. The empty presence message that Leave publishes comes
        // back here through the backend's own subscription, and by then its seat is already gone.
        if (seat == room->second.seats.end()) return;
        if (present) seat->present = true;
        else FreeSeatLocked(roomId, user, freed);
    }
    // On the broker's own thread: fire and forget.
    for (auto& u : freed)
        Control(json{{"commands",
                      {{{"command", "deleteClient"}, {"username", u}}, {{"command", "deleteRole"}, {"rolename", u}}}}},
                false);
}

// Call with mutex_ held. Removing the last seat erases the room, so references and iterators to it
// are dead afterwards. The user is read again after the seat is removed, so pass a copy, not the
// seat's own string. A user who is not seated adds nothing to freed.
void RoomEndpoints::FreeSeatLocked(const std::string& roomId, const std::string& user, std::vector<std::string>& freed) {
    auto room = rooms_.find(roomId);
    if (room == rooms_.end()) return;
    auto& seats = room->second.seats;
    auto before = seats.size();
    seats.erase(std::remove_if(seats.begin(), seats.end(), [&](const Seat& s) { return s.user == user; }), seats.end());
    if (seats.size() != before) freed.push_back(user);
    if (seats.empty()) rooms_.erase(room);
}

void RoomEndpoints::SweepLocked(int64_t now, std::vector<std::string>& freed) {
    // Collected first and freed afterwards, since FreeSeatLocked may erase the very room or seat
    // being looped over.
    std::vector<std::pair<std::string, std::string>> stale;
    // Applies to seats whose player has not shown up at the broker; a present one does not expire.
    // With reserveSeconds at 30, a seat reserved at 100 is kept at 130 and goes at 131. No timer
    // drives this: the join, create and lobby requests sweep before they look at the rooms.
    for (auto& [id, room] : rooms_)
        for (auto& s : room.seats)
            if (!s.present && now - s.reservedAt > options_.reserveSeconds) stale.emplace_back(id, s.user);
    for (auto& [id, user] : stale) FreeSeatLocked(id, user, freed);
}

// Call without mutex_, as every entry waits for the broker. Three users can take up to 9 seconds
// when it does not answer. A failure is not reported, and the remaining users are still worked
// through.
void RoomEndpoints::DeleteClients(const std::vector<std::string>& users) {
    for (auto& u : users) {
        // Taking her credentials away also disconnects her.
        Control(json{{"commands",
                      {{{"command", "deleteClient"}, {"username", u}}, {{"command", "deleteRole"}, {"rolename", u}}}}},
                true);
    }
}

// Call with mutex_ held, for a room that is already in rooms_. The returned reference points into
// the seats vector and lasts until that vector changes, so the callers copy the user name before
// they unlock.
RoomEndpoints::Seat& RoomEndpoints::TakeSeat(Room& room, const std::string& device, std::vector<std::string>& freed) {
    // One seat per device: a player who comes back (after a crash) gives up her old one.
    std::vector<std::pair<std::string, std::string>> old;
    for (auto& [id, r] : rooms_)
        for (auto& s : r.seats)
            if (s.device == device) old.emplace_back(id, s.user);
    std::string roomId = room.id;
    // The old seats in other rooms go first, and a room left empty by this disappears. The target
    // room is skipped here and handled below.
    for (auto& [id, user] : old)
        if (id != roomId) FreeSeatLocked(id, user, freed);
    auto& seats = rooms_.at(roomId).seats;
    for (auto& [id, user] : old)
        if (id == roomId) {
            // Not done through FreeSeatLocked: if the device held the only seat, that would erase
            // the room she is just about to join.
            seats.erase(std::remove_if(seats.begin(), seats.end(), [&](const Seat& s) { return s.user == user; }),
                        seats.end());
            freed.push_back(user);
        }
    Seat seat;
    seat.user = "p" + RandomHex(8);
    seat.device = device;
    // Numbers are counted up and not handed out again within a room. If nextActor is 2 and the
    // player with number 1 comes back, she becomes 3, so the others cannot take her for the
    // earlier seat.
    seat.actor = ++rooms_.at(roomId).nextActor;
    seat.reservedAt = NowSeconds();
    seats.push_back(seat);
    return seats.back();
}

// Call without mutex_, after the seat is reserved: it waits for the broker and then takes the lock
// itself. The password is made here, goes to the broker and into the reply, and is not kept in the
// seat.
json RoomEndpoints::Issue(const std::string& roomId, const std::string& user, int& status) {
    const std::string password = RandomHex(16);
    const std::string prefix = RoomPrefix(roomId);
    // A player may send only below her own p/<user> branch, while she may subscribe to and receive
    // everything in the room. That keeps her from publishing another player's presence, which
    // would free that player's seat. The role bears the user's name, so deleting both later needs
    // just that one name.
    json acls = json::array({
        {{"acltype", "publishClientSend"}, {"topic", prefix + "/p/" + user + "/#"}, {"allow", true}},
        {{"acltype", "subscribePattern"}, {"topic", prefix + "/#"}, {"allow", true}},
        {{"acltype", "publishClientReceive"}, {"topic", prefix + "/#"}, {"allow", true}},
    });
    json cmd = {{"commands",
                 {{{"command", "createRole"}, {"rolename", user}, {"acls", acls}},
                  {{"command", "createClient"},
                   {"username", user},
                   {"password", password},
                   {"roles", {{{"rolename", user}}}}}}}};
    if (!Control(cmd, true)) {
        std::vector<std::string> freed;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Give the seat back at once; otherwise it would count against the room until a sweep
            // finds the reservation stale.
            FreeSeatLocked(roomId, user, freed);
        }
        status = 503;
        return json{{"error", "the broker did not take the player"}};
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The lock was open while the broker worked, so the room has to be looked up afresh; another
    // request or a presence message may have removed it.
    auto room = rooms_.find(roomId);
    if (room == rooms_.end()) {
        status = 503;
        return json{{"error", "the room is gone"}};
    }
    auto seat = std::find_if(room->second.seats.begin(), room->second.seats.end(),
                             [&](const Seat& s) { return s.user == user; });
    status = 200;
    return json{{"room", room->second.name},
                {"roomId", roomId},
                {"host", options_.publicHost},
                {"port", options_.publicPort},
                {"username", user},
                {"password", password},
                {"actor", seat != room->second.seats.end() ? seat->actor : 0},
                {"maxPlayers", room->second.maxPlayers},
                {"properties", room->second.properties}};
}

json RoomEndpoints::JoinRandom(const json& body, const std::string& device, int& status) {
    std::map<std::string, std::string> expected;
    if (!ReadProperties(body, "expected", expected)) {
        status = 400;
        return json{{"error", "bad expected properties"}};
    }
    // Reading the value as json first avoids an exception on a missing or wrongly typed field;
    // either gives 0. Here 0 or less means that any room size will do.
    int maxPlayers = body.value("maxPlayers", json()).is_number_integer() ? body["maxPlayers"].get<int>() : 0;
    std::string roomId, user;
    std::vector<std::string> freed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        SweepLocked(NowSeconds(), freed);
        const Room* best = nullptr;
        for (auto& [id, room] : rooms_) {
            if (!room.open || !room.visible) continue;
            if (maxPlayers > 0 && room.maxPlayers != maxPlayers) continue;
            if (static_cast<int>(room.seats.size()) >= room.maxPlayers) continue;
            // With no expected properties every room matches. Properties the room has beyond the
            // expected ones do not matter.
            bool match = std::all_of(expected.begin(), expected.end(), [&](auto& kv) {
                auto it = room.properties.find(kv.first);
                return it != room.properties.end() && it->second == kv.second;
            });
            // The oldest matching room wins, which fills rooms before newer ones get players. The
            // field created is a running number, not a time: of rooms 4 and 7, room 4 is taken.
            if (match && (!best || room.created < best->created)) best = &room;
        }
        if (best) {
            roomId = best->id;
            user = TakeSeat(rooms_.at(roomId), device, freed).user;
        }
    }
    // Needed even when no room was found, as the sweep may have freed seats whose logins still
    // exist at the broker.
    DeleteClients(freed);
    if (roomId.empty()) {
        status = 404;
        return json{{"error", "no room"}};
    }
    return Issue(roomId, user, status);
}

json RoomEndpoints::Create(const json& body, const std::string& device, int& status) {
    std::string name = body.value("name", json()).is_string() ? body["name"].get<std::string>() : "";
    int maxPlayers = body.value("maxPlayers", json()).is_number_integer() ? body["maxPlayers"].get<int>() : 0;
    if (!PlainValue(json(name), 64) || maxPlayers < 0 || maxPlayers > 20) {
        status = 400;
        return json{{"error", "bad room"}};
    }
    std::map<std::string, std::string> props;
    if (!ReadProperties(body, "properties", props)) {
        status = 400;
        return json{{"error", "bad properties"}};
    }
    std::string roomId, user;
    std::vector<std::string> freed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        SweepLocked(NowSeconds(), freed);
        // Tested after the sweep, so that rooms held only by stale reservations do not use up the
        // limit.
        if (static_cast<int>(rooms_.size()) >= options_.maxRooms) {
            status = 503;
            return json{{"error", "too many rooms"}};
        }
        // The counter makes the id unique within this run, whatever the random part is. From a
        // counter of 6 the id begins with r7, and created becomes 7.
        roomId = "r" + std::to_string(++roomCounter_) + RandomHex(3);
        if (name.empty()) name = "Room-" + roomId;
        // Hidden and closed rooms count as well. Since names stay unique, JoinNamed can find at
        // most one room.
        for (auto& [id, room] : rooms_)
            if (room.name == name) {
                status = 409;
                return json{{"error", "a room of that name exists"}};
            }
        Room& room = rooms_[roomId];
        room.name = name;
        room.id = roomId;
        // A size of 0, which is also what a missing field gives, stands for the largest room of
        // 20.
        room.maxPlayers = maxPlayers == 0 ? 20 : maxPlayers;
        room.visible = body.value("visible", true);
        room.open = body.value("open", true);
        room.properties = std::move(props);
        room.created = static_cast<int64_t>(roomCounter_);
        // The room has no seats until this call, so both must happen under the same lock; nobody
        // sees an empty room.
        user = TakeSeat(room, device, freed).user;
    }
    DeleteClients(freed);
    return Issue(roomId, user, status);
}

json RoomEndpoints::JoinNamed(const json& body, const std::string& device, int& status) {
    if (!PlainValue(body.value("name", json()), 64)) {
        status = 400;
        return json{{"error", "bad room"}};
    }
    // The test above has shown that name is present and a string, which this access to a const
    // json relies on.
    std::string name = body["name"];
    std::string roomId, user;
    std::vector<std::string> freed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        SweepLocked(NowSeconds(), freed);
        for (auto& [id, room] : rooms_)
            if (room.name == name) roomId = id;
        if (roomId.empty()) {
            status = 404;
            return json{{"error", "no room"}};
        }
        Room& room = rooms_.at(roomId);
        // Visibility is not tested: a hidden room is left out of the random choice and the lobby
        // but can be joined by its name. A closed room gets the same answer as a full one.
        if (!room.open || static_cast<int>(room.seats.size()) >= room.maxPlayers) {
            status = 409;
            return json{{"error", "the room is full"}};
        }
        user = TakeSeat(room, device, freed).user;
    }
    DeleteClients(freed);
    return Issue(roomId, user, status);
}

json RoomEndpoints::Leave(const json& body, const std::string& device, int& status) {
    std::string roomId = body.value("roomId", json()).is_string() ? body["roomId"].get<std::string>() : "";
    std::string user = body.value("username", json()).is_string() ? body["username"].get<std::string>() : "";
    std::vector<std::string> freed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto room = rooms_.find(roomId);
        // Both user and device must match, and an unknown room, an unknown user and another
        // device's seat all get the same 404.
        bool mine = room != rooms_.end() &&
                    std::any_of(room->second.seats.begin(), room->second.seats.end(),
                                [&](const Seat& s) { return s.user == user && s.device == device; });
        // Only the seat's own device may give it up.
        if (!mine) {
            status = 404;
            return json{{"error", "no such seat"}};
        }
        FreeSeatLocked(roomId, user, freed);
    }
    for (auto& u : freed) {
        std::string topic = RoomPrefix(roomId) + "/p/" + u + "/presence";
        // A retained message with no payload removes the retained presence from the broker, so
        // players who subscribe later do not see her. It is sent with the backend's own login and
        // goes out before hers is deleted.
        mosquitto_publish(admin_, nullptr, topic.c_str(), 0, nullptr, 1, true);
    }
    DeleteClients(freed);
    status = 200;
    return json::object();
}

json RoomEndpoints::Lobby() {
    std::vector<std::string> freed;
    json out;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        SweepLocked(NowSeconds(), freed);
        int players = 0, rooms = 0;
        for (auto& [id, room] : rooms_) {
            if (!room.visible) continue;
            ++rooms;
            // Reserved seats count as players too, even before their player has connected.
            players += static_cast<int>(room.seats.size());
        }
        out = json{{"rooms", rooms}, {"players", players}};
    }
    DeleteClients(freed);
    return out;
}

void RoomEndpoints::Register(BackendService& service, httplib::Server& server) {
    using Req = httplib::Request;
    using Res = httplib::Response;
    using Signing = BackendService::Signing;
    // The common frame of the POST routes: it turns the body into an object, calls the given
    // member function and sends what it returns. An empty body counts as an empty object, so each
    // operation decides which fields it needs. The lambda holds this, so the object must outlive
    // the server's routes.
    auto handle = [this](const Req& req, Res& res, const std::string& device,
                         json (RoomEndpoints::*op)(const json&, const std::string&, int&)) {
        if (!admin_) return Reply(res, 503, json{{"error", "no broker"}});
        json body = req.body.empty() ? json::object() : json::parse(req.body, nullptr, false);
        if (!body.is_object()) return Reply(res, 400, json{{"error", "not JSON"}});
        // Stands only if an operation returns without setting a status.
        int status = 500;
        json reply = (this->*op)(body, device, status);
        Reply(res, status, reply);
    };
    service.AddRoute(server, "GET", "/multiplayer/lobby", Signing::Device, [this](const Req&, Res& res, const std::string&) {
        if (!admin_) return Reply(res, 503, json{{"error", "no broker"}});
        Reply(res, 200, Lobby());
    });
    service.AddRoute(server, "POST", "/multiplayer/joinRandom", Signing::Device,
                     [handle](const Req& q, Res& r, const std::string& d) { handle(q, r, d, &RoomEndpoints::JoinRandom); });
    service.AddRoute(server, "POST", "/multiplayer/create", Signing::Device,
                     [handle](const Req& q, Res& r, const std::string& d) { handle(q, r, d, &RoomEndpoints::Create); });
    service.AddRoute(server, "POST", "/multiplayer/join", Signing::Device,
                     [handle](const Req& q, Res& r, const std::string& d) { handle(q, r, d, &RoomEndpoints::JoinNamed); });
    service.AddRoute(server, "POST", "/multiplayer/leave", Signing::Device,
                     [handle](const Req& q, Res& r, const std::string& d) { handle(q, r, d, &RoomEndpoints::Leave); });
}

}  // namespace LumoraBackend

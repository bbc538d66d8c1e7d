/*
 * Implements the engine's matchmaker interface with blocking HTTP calls, so a callback has run by
 * the time the method that took it returns. Call signs and sends a request and reduces the outcome
 * to a status and a body. JoinRandom, Create and Join pass that pair to Answer, which reads the
 * ticket, keeps it in `last` and picks the callback; Lobby reads its own reply, and Leave ignores
 * what comes back.
 */
#pragma once
// The rooms' matchmaker as a test or benchmark player uses it: signed device
// calls to the local backend, each player with a device id of her own,
// answered at once on the calling thread.
#include <openssl/sha.h>

#include <ctime>
#include <map>
#include <string>
#include <utility>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/net/NetworkClient.h"
#include "online/multiplayer/BackendMatchmaker.h"

namespace TestSupport {

inline constexpr const char* kSecret = "multiplayer-test-secret";
inline constexpr const char* kApplication = "com.lumora.fairies";

// Writes two lowercase digits per byte, high half first, so leading zeros stay: 0x0a gives "0a".
// The result has 64 characters.
inline std::string Sha256Hex(const std::string& text) {
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), d);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : d) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// Signed device calls to the backend, answered at once (on the calling thread).
class DeviceMatchmaker : public Engine::Net::Matchmaker {
public:
    DeviceMatchmaker(int port, std::string device) : port_(port), device_(std::move(device)) {}

    // Returns the HTTP status and body, or status 0 with "no answer" when no response came. A
    // method other than GET is sent as a POST with a JSON body.
    std::pair<int, std::string> Call(const std::string& method, const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(5, 0);
        std::string ts = std::to_string(std::time(nullptr));
        // The signed text is the path without its leading slash, the device, the timestamp and the
        // secret, with no separators. For /multiplayer/lobby, device d1 and time 1700000000 it
        // starts "multiplayer/lobbyd11700000000". The hash must use the same ts string as the
        // X-Timestamp header.
        httplib::Headers h = {{"X-Platform", "Linux"},
                              {"X-User", device_},
                              {"X-Application", kApplication},
                              {"X-Timestamp", ts},
                              {"X-Sign", Sha256Hex(path.substr(1) + device_ + ts + kSecret)}};
        auto res = method == "GET" ? client.Get(path, h) : client.Post(path, h, body, "application/json");
        if (!res) return {0, "no answer"};
        return {res->status, res->body};
    }
    void Lobby(std::function<void(Engine::Net::LobbyStatistics)> ok, FailCallback err) override {
        auto [status, body] = Call("GET", "/multiplayer/lobby", "");
        // Here the error callback gets the bare body, whereas Answer puts the status in front of
        // it.
        if (status != 200) return err(body);
        auto doc = nlohmann::json::parse(body);
        ok({doc["players"].get<int>(), doc["rooms"].get<int>()});
    }
    void JoinRandom(const std::map<std::string, std::string>& expected, int maxPlayers, TicketCallback ok,
                    FailCallback err) override {
        Answer(Call("POST", "/multiplayer/joinRandom", nlohmann::json{{"expected", expected}, {"maxPlayers", maxPlayers}}.dump()),
               ok, err);
    }
    void Create(const std::string& name, const Engine::Net::RoomOptions& o, TicketCallback ok, FailCallback err) override {
        nlohmann::json body = {{"name", name}, {"maxPlayers", o.MaxPlayers}, {"properties", o.CustomRoomProperties}};
        Answer(Call("POST", "/multiplayer/create", body.dump()), ok, err);
    }
    void Join(const std::string& name, TicketCallback ok, FailCallback err) override {
        Answer(Call("POST", "/multiplayer/join", nlohmann::json{{"name", name}}.dump()), ok, err);
    }
    void Leave(const Engine::Net::RoomTicket& t) override {
        Call("POST", "/multiplayer/leave", nlohmann::json{{"roomId", t.RoomId}, {"username", t.Username}}.dump());
    }
    // The ticket of the latest successful join or create. A failed call leaves it alone, and so
    // does Leave.
    Engine::Net::RoomTicket last;

private:
    // A reply counts as a success with status 200 and a readable ticket. Otherwise the callback
    // gets both parts, such as "0 no answer".
    void Answer(std::pair<int, std::string> reply, const TicketCallback& ok, const FailCallback& err) {
        Engine::Net::RoomTicket t;
        if (reply.first != 200 || !Project::App::BackendMatchmaker::ReadTicket(reply.second, t))
            return err(std::to_string(reply.first) + " " + reply.second);
        // Stored before the callback runs, so ok can already look at `last`.
        last = t;
        ok(t);
    }
    int port_;
    std::string device_;
};

}  // namespace TestSupport

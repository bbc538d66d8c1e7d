#pragma once
// The multiplayer rooms' matchmaking: who sits in which room is decided
// here, under one lock, so two players can never both become the sixth.
// Each seat gets broker credentials of its own, made on the broker through
// its dynamic-security control topic, whose rules let the player publish
// only under her own topics of her room and read only her room. The broker
// is watched for presence: a seat is taken once its player's presence
// shows, and freed when it is cleared (she left, or her will said she
// dropped), or when a reserved seat was never taken.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

struct mosquitto;

namespace LumoraBackend {

class BackendService;

struct RoomOptions {
    std::string brokerHost;            // where the backend reaches the broker; empty: no rooms
    int brokerPort = 0;
    std::string publicHost;            // what players are told (default: the same)
    int publicPort = 0;
    std::string adminUser = "admin";
    std::string adminPassword;         // a secret: from the environment, never logged
    int reserveSeconds = 20;           // a seat not taken within this is freed
    int maxRooms = 2000;
};

class RoomEndpoints {
public:
    explicit RoomEndpoints(RoomOptions options);
    ~RoomEndpoints();
    // Connects to the broker as its administrator; false (logged) when it cannot.
    bool Start();
    void Register(BackendService& service, httplib::Server& server);

private:
    struct Seat {
        std::string user;      // the broker user name, also the player's public id
        std::string device;    // who asked for it
        int actor = 0;
        int64_t reservedAt = 0;
        bool present = false;
    };
    struct Room {
        std::string name;
        std::string id;  // topic name
        int maxPlayers = 5;
        bool visible = true, open = true;
        std::map<std::string, std::string> properties;
        int nextActor = 0;
        std::vector<Seat> seats;
        int64_t created = 0;
    };

    nlohmann::json JoinRandom(const nlohmann::json& body, const std::string& device, int& status);
    nlohmann::json Create(const nlohmann::json& body, const std::string& device, int& status);
    nlohmann::json JoinNamed(const nlohmann::json& body, const std::string& device, int& status);
    nlohmann::json Leave(const nlohmann::json& body, const std::string& device, int& status);
    nlohmann::json Lobby();
    // With the lock held: a new seat in the room, the device's older seats freed.
    Seat& TakeSeat(Room& room, const std::string& device, std::vector<std::string>& freed);
    // Makes the seat's broker client; fills the ticket or undoes the seat.
    nlohmann::json Issue(const std::string& roomId, const std::string& user, int& status);
    void FreeSeatLocked(const std::string& roomId, const std::string& user, std::vector<std::string>& freed);
    void SweepLocked(int64_t now, std::vector<std::string>& freed);
    void DeleteClients(const std::vector<std::string>& users);
    // Sends control commands; waits for the answer when `wait` (never on the broker's thread).
    bool Control(nlohmann::json commands, bool wait);
    static void OnMessage(mosquitto*, void* self, const void* message);
    void Presence(const std::string& topic, bool present);

    RoomOptions options_;
    mosquitto* admin_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, Room> rooms_;  // by id
    uint64_t roomCounter_ = 0;
    std::mutex controlMutex_;
    std::condition_variable controlDone_;
    std::map<std::string, nlohmann::json> answers_;  // by correlation id
    uint64_t correlation_ = 0;
    bool subscribed_ = false;
};

}  // namespace LumoraBackend

#pragma once
// The rooms' matchmaker on the game's backend: its signed multiplayer calls
// hand out seats in rooms and the broker credentials of each seat.
#include "engine/net/NetworkClient.h"

namespace Project::App {

class BackendMatchmaker : public Engine::Net::Matchmaker {
public:
    void Lobby(std::function<void(Engine::Net::LobbyStatistics)> onSuccess, FailCallback onError) override;
    void JoinRandom(const std::map<std::string, std::string>& expected, int maxPlayers, TicketCallback onSuccess,
                    FailCallback onError) override;
    void Create(const std::string& name, const Engine::Net::RoomOptions& options, TicketCallback onSuccess,
                FailCallback onError) override;
    void Join(const std::string& name, TicketCallback onSuccess, FailCallback onError) override;
    void Leave(const Engine::Net::RoomTicket& ticket) override;

    // A ticket from the backend's reply; false when it is not one.
    static bool ReadTicket(const std::string& body, Engine::Net::RoomTicket& ticket);

private:
    static void Post(const std::string& path, const std::string& body, TicketCallback onSuccess, FailCallback onError);
};

}  // namespace Project::App

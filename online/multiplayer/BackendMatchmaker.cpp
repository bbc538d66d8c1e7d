/*
 * Turns matchmaking calls into JSON requests to the backend, and the replies into room tickets,
 * lobby counts or an error text. JoinRandom, Create and Join just build a body and share Post,
 * which passes the reply through ReadTicket; Lobby reads its own reply and Leave ignores what
 * comes back. Nothing is stored between calls: the callbacks are copied into the request's lambdas
 * and so outlive the call that made them. Without a web request object the error callback runs
 * before the call returns, except in Leave, which has none.
 */
#include "online/multiplayer/BackendMatchmaker.h"

#include <nlohmann/json.hpp>

#include "backend/LumoraWebRequest.h"

namespace Project::App {

using json = nlohmann::json;
using Utils::LumoraWebRequest;

// Stops at the first field that is missing or of the wrong type. Fields are written as they are
// read, so after false the ticket may be half filled: with a good room and roomId but a numeric
// host, Room and RoomId are already set. Use the ticket only after true.
bool BackendMatchmaker::ReadTicket(const std::string& body, Engine::Net::RoomTicket& t) {
    // With exceptions switched off, bad text gives a discarded value instead of a throw. That
    // value is not an object, so the next test covers both broken JSON and JSON of another shape.
    json doc = json::parse(body, nullptr, false);
    if (!doc.is_object()) return false;
    auto text = [&](const char* key, std::string& out) {
        // A missing key yields the null default, which fails the type test like a wrong type does.
        // The test has to come first, because get throws on a wrong type and doc[key] would add a
        // missing key.
        if (!doc.value(key, json()).is_string()) return false;
        out = doc[key].get<std::string>();
        return true;
    };
    auto number = [&](const char* key, int& out) {
        // Accepts 4 but refuses 4.0 and "4".
        if (!doc.value(key, json()).is_number_integer()) return false;
        out = doc[key].get<int>();
        return true;
    };
    if (!text("room", t.Room) || !text("roomId", t.RoomId) || !text("host", t.Host) || !text("username", t.Username) ||
        !text("password", t.Password) || !number("port", t.Port) || !number("actor", t.ActorNumber) ||
        !number("maxPlayers", t.MaxPlayers))
        return false;
    // Cleared so that a reused ticket keeps no old entries. Properties are optional, and values
    // that are not strings are skipped: {"a":"x","b":3} leaves just a.
    t.Properties.clear();
    if (doc.value("properties", json()).is_object())
        for (auto& [k, v] : doc["properties"].items())
            if (v.is_string()) t.Properties[k] = v.get<std::string>();
    return true;
}

// The path has no leading slash, since it is used as it stands for the header data and gets its
// slash when joined to the URL.
void BackendMatchmaker::Post(const std::string& path, const std::string& body, TicketCallback onSuccess,
                             FailCallback onError) {
    auto* web = LumoraWebRequest::Instance();
    if (!web) {
        if (onError) onError("no backend");
        return;
    }
    // The reply carries a credential: it is read here and never logged.
    web->SendRequest(
        "post1", LumoraWebRequest::URL + "/" + path, LumoraWebRequest::GetHeaderData(path),
        [onSuccess, onError](const std::string& reply) {
            Engine::Net::RoomTicket ticket;
            if (!ReadTicket(reply, ticket)) {
                if (onError) onError("the backend's ticket cannot be read");
                return;
            }
            if (onSuccess) onSuccess(std::move(ticket));
        },
        [onError](const std::string& error) {
            if (onError) onError(error);
        },
        body);
}

void BackendMatchmaker::Lobby(std::function<void(Engine::Net::LobbyStatistics)> onSuccess, FailCallback onError) {
    auto* web = LumoraWebRequest::Instance();
    if (!web) {
        if (onError) onError("no backend");
        return;
    }
    web->SendRequest(
        "get", LumoraWebRequest::URL + "/multiplayer/lobby", LumoraWebRequest::GetHeaderData("multiplayer/lobby"),
        [onSuccess, onError](const std::string& reply) {
            json doc = json::parse(reply, nullptr, false);
            if (!doc.is_object()) {
                if (onError) onError("the lobby's reply cannot be read");
                return;
            }
            Engine::Net::LobbyStatistics stats;
            // Unlike a ticket, a partial reply still succeeds: {"players":12} sets PlayerCount and
            // leaves RoomCount as LobbyStatistics starts it.
            if (doc.value("players", json()).is_number_integer()) stats.PlayerCount = doc["players"].get<int>();
            if (doc.value("rooms", json()).is_number_integer()) stats.RoomCount = doc["rooms"].get<int>();
            if (onSuccess) onSuccess(stats);
        },
        [onError](const std::string& error) {
            if (onError) onError(error);
        });
}

void BackendMatchmaker::JoinRandom(const std::map<std::string, std::string>& expected, int maxPlayers,
                                   TicketCallback onSuccess, FailCallback onError) {
    // A list of pairs that begin with a string becomes a JSON object, and so does the map. One
    // expected pair a=x with 4 players gives {"expected":{"a":"x"},"maxPlayers":4}.
    json body = {{"expected", expected}, {"maxPlayers", maxPlayers}};
    Post("multiplayer/joinRandom", body.dump(), std::move(onSuccess), std::move(onError));
}

void BackendMatchmaker::Create(const std::string& name, const Engine::Net::RoomOptions& o, TicketCallback onSuccess,
                               FailCallback onError) {
    json body = {{"name", name},
                 {"maxPlayers", o.MaxPlayers},
                 {"visible", o.IsVisible},
                 {"open", o.IsOpen},
                 {"properties", o.CustomRoomProperties},
                 {"lobbyProperties", o.CustomRoomPropertiesForLobby}};
    Post("multiplayer/create", body.dump(), std::move(onSuccess), std::move(onError));
}

void BackendMatchmaker::Join(const std::string& name, TicketCallback onSuccess, FailCallback onError) {
    // The double braces matter: with a single pair the result would be the array ["name", name]
    // and not an object.
    Post("multiplayer/join", json{{"name", name}}.dump(), std::move(onSuccess), std::move(onError));
}

void BackendMatchmaker::Leave(const Engine::Net::RoomTicket& ticket) {
    auto* web = LumoraWebRequest::Instance();
    if (!web) return;
    json body = {{"roomId", ticket.RoomId}, {"username", ticket.Username}};
    // Both handlers are empty, so the caller never learns whether the request succeeded.
    web->SendRequest("post1", LumoraWebRequest::URL + "/multiplayer/leave",
                     LumoraWebRequest::GetHeaderData("multiplayer/leave"), [](const std::string&) {},
                     [](const std::string&) {}, body.dump());
}

}  // namespace Project::App

// lumora-backend [--host H] [--port N] [--db FILE] [--seed DIR] [--config FILE] [--max-upload BYTES]
//                [--upload-quota BYTES] [--uploads-per-minute N] [--header-timeout SECONDS]
//                [--keep-alive-timeout SECONDS] [--body-timeout SECONDS] [--workers N] [--loops N]
//                [--max-connections N] [--max-connections-per-address N] [--address-upload-budget BYTES]
//                [--store-cap BYTES] [--decodes N] [--sessions-per-minute N] [--like-budget N]
//                [--like-cooldown SECONDS] [--broker HOST:PORT] [--broker-public HOST:PORT] [--broker-admin USER]
//
// The game's backend on this machine, for tests and demos. Loopback unless
// told otherwise; --port 0 picks a free port. The first line on stdout says
// where it listens. The signing salt comes from LUMORA_AUTH_SECRET, else from
// the game's own backend settings file.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "BackendService.h"
#include "GuardedServer.h"
#include "BackendStore.h"
#include "RoomEndpoints.h"

namespace {

std::string DefaultDataFolder() {
    if (const char* d = std::getenv("LUMORA_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/lumora";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/lumora";
    return ".";
}

int Usage(const std::string& why) {
    std::cerr << "lumora-backend: " << why << "\n"
              << "usage: lumora-backend [--host H] [--port N] [--db FILE] [--seed DIR] [--config FILE]"
                 " [--max-upload BYTES]\n"
                 "                      [--upload-quota BYTES] [--uploads-per-minute N] [--header-timeout SECONDS]\n"
                 "                      [--keep-alive-timeout SECONDS] [--body-timeout SECONDS] [--workers N] [--loops N]\n"
                 "                      [--max-connections N] [--max-connections-per-address N]"
                 " [--address-upload-budget BYTES]\n"
                 "                      [--store-cap BYTES] [--decodes N] [--sessions-per-minute N] [--like-budget N]\n"
                 "                      [--like-cooldown SECONDS] [--broker HOST:PORT] [--broker-public HOST:PORT]\n"
                 "                      [--broker-admin USER]\n";
    return 2;
}

// A whole number of the game's own default settings (hearts and likes).
int64_t DefaultSetting(const std::string& presetsDir, const char* name, int64_t fallback) {
    std::ifstream in(presetsDir + "/DefaultSettings.json");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_object() && doc.value(name, nlohmann::json()).is_number_integer())
        return std::max<int64_t>(0, doc[name].get<int64_t>());
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string db = DefaultDataFolder() + "/backend.db";
    std::string seed = LUMORA_BACKEND_SEED_DIR;
    std::string config = std::string(LUMORA_RESOURCES_DIR) + "/Config/backend.json";
    size_t maxUpload = 2 * 1024 * 1024;
    LumoraBackend::ServiceOptions options;
    LumoraBackend::ServerLimits limits;
    LumoraBackend::RoomOptions rooms;
    auto hostPort = [](const std::string& v, std::string& h, int& p) {
        auto colon = v.rfind(':');
        if (colon == std::string::npos) throw std::invalid_argument(v);
        h = v.substr(0, colon);
        p = std::stoi(v.substr(colon + 1));
    };
    const std::string presets = std::string(LUMORA_RESOURCES_DIR) + "/Presets";
    options.maxStartHearts = static_cast<int>(DefaultSetting(presets, "MaxHeartsCount", 100));
    // The game gives MaxLikesCount likes and refills them LikesRecoveryTime
    // after they run out; a player may also buy refills, which the backend
    // cannot see, so the budget leaves room for a few of them.
    options.likes.budget = static_cast<int>(5 * std::max<int64_t>(1, DefaultSetting(presets, "MaxLikesCount", 10)));
    options.likes.window = std::max<int64_t>(1, DefaultSetting(presets, "LikesRecoveryTime", 3600));
    options.likes.cooldown = DefaultSetting(presets, "LikeRecoveryTime", 86400);

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage("the game's local backend");
        const std::map<std::string, std::function<void(const std::string&)>> setters = {
            {"--host", [&](const std::string& v) { host = v; }},
            {"--port", [&](const std::string& v) { port = std::stoi(v); }},
            {"--db", [&](const std::string& v) { db = v; }},
            {"--seed", [&](const std::string& v) { seed = v; }},
            {"--config", [&](const std::string& v) { config = v; }},
            {"--max-upload", [&](const std::string& v) { maxUpload = static_cast<size_t>(std::stoull(v)); }},
            {"--upload-quota", [&](const std::string& v) { options.uploadQuotaBytes = std::stoll(v); }},
            {"--uploads-per-minute", [&](const std::string& v) { options.uploadsPerMinute = std::stoi(v); }},
            {"--header-timeout", [&](const std::string& v) { limits.headerSeconds = std::stod(v); }},
            {"--keep-alive-timeout", [&](const std::string& v) { limits.keepAliveSeconds = std::stod(v); }},
            {"--body-timeout", [&](const std::string& v) { limits.bodySeconds = std::stod(v); }},
            {"--workers", [&](const std::string& v) { limits.workers = std::stoi(v); }},
            {"--max-connections", [&](const std::string& v) { limits.maxConnections = std::stoul(v); }},
            {"--max-connections-per-address",
             [&](const std::string& v) { limits.maxConnectionsPerAddress = std::max<size_t>(1, std::stoul(v)); }},
            {"--loops", [&](const std::string& v) { limits.loops = std::stoi(v); }},
            {"--address-upload-budget", [&](const std::string& v) { options.addressUploadBytesPerHour = std::stoll(v); }},
            {"--store-cap", [&](const std::string& v) { options.storeCapBytes = std::stoll(v); }},
            {"--decodes", [&](const std::string& v) { options.concurrentDecodes = std::stoi(v); }},
            {"--sessions-per-minute", [&](const std::string& v) { options.sessionsPerMinute = std::stoi(v); }},
            {"--like-budget", [&](const std::string& v) { options.likes.budget = std::stoi(v); }},
            {"--like-cooldown", [&](const std::string& v) { options.likes.cooldown = std::stoll(v); }},
            {"--broker", [&](const std::string& v) { hostPort(v, rooms.brokerHost, rooms.brokerPort); }},
            {"--broker-public", [&](const std::string& v) { hostPort(v, rooms.publicHost, rooms.publicPort); }},
            {"--broker-admin", [&](const std::string& v) { rooms.adminUser = v; }},
        };
        auto setter = setters.find(arg);
        if (setter == setters.end()) return Usage("unknown option " + arg);
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        try {
            setter->second(argv[++i]);
        } catch (const std::exception&) {
            return Usage("bad value for " + arg);
        }
    }

    options.seedDir = seed;
    options.maxUploadBytes = maxUpload;
    // Room for the multipart framing around the largest picture.
    options.maxBodyBytes = maxUpload + 256 * 1024;
    limits.maxBodyBytes = options.maxBodyBytes;
    {
        std::ifstream in(config);
        std::stringstream text;
        text << in.rdbuf();
        auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || !doc.is_object() || !doc.value("application", nlohmann::json()).is_string()) {
            std::cerr << "lumora-backend: cannot read the settings file " << config << "\n";
            return 1;
        }
        options.application = doc["application"];
        options.secret = doc.value("authSecret", "");
    }
    if (const char* s = std::getenv("LUMORA_AUTH_SECRET"); s && *s) options.secret = s;
    if (options.secret.empty()) {
        std::cerr << "lumora-backend: no signing salt (LUMORA_AUTH_SECRET or authSecret in " << config << ")\n";
        return 1;
    }

    // Signals are taken by one thread that stops the server; the server's
    // own threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        std::error_code ec;
        auto dbParent = std::filesystem::path(db).parent_path();
        // A data folder made here is the owner's only, as the game makes its own.
        if (!dbParent.empty() && std::filesystem::create_directories(dbParent, ec))
            std::filesystem::permissions(dbParent, std::filesystem::perms::owner_all, ec);
        LumoraBackend::BackendStore store(db);
        LumoraBackend::BackendService service(options, store);

        LumoraBackend::GuardedServer server(limits);
        server.SetRequestLog([](const httplib::Request& req, const httplib::Response& res) {
            // Method, path and status only: headers carry ids and signatures.
            LumoraBackend::LogLine(req.method + " " + req.path + " " + std::to_string(res.status));
        });
        int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
        if (bound < 0) {
            std::cerr << "lumora-backend: cannot listen on " << host << ":" << port << "\n";
            return 1;
        }
        server.RaiseBacklog();
        std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
        service.SetPublicBase("http://" + hostPart + ":" + std::to_string(bound));
        service.Register(server);
        // The multiplayer rooms, when a broker is named (its admin password only from the environment).
        if (const char* pw = std::getenv("LUMORA_BROKER_ADMIN_PASSWORD")) rooms.adminPassword = pw;
        LumoraBackend::RoomEndpoints roomEndpoints(rooms);
        if (!rooms.brokerHost.empty() && !roomEndpoints.Start()) {
            std::cerr << "lumora-backend: cannot reach the broker at " << rooms.brokerHost << ":" << rooms.brokerPort << "\n";
            return 1;
        }
        roomEndpoints.Register(service, server);

        std::atomic<bool> signalled{false};
        std::thread stopper([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            signalled.store(true);
            server.stop();
        });
        std::cout << "lumora-backend listening on http://" << hostPart << ":" << bound << std::endl;
        bool ok = server.listen_after_bind();
        server.Shutdown();
        // When listening ended on its own, wake the signal thread so it can end.
        if (!signalled.load()) pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "lumora-backend: " << e.what() << "\n";
        return 1;
    }
}

// lumora-backend [--host H] [--port N] [--db FILE] [--seed DIR] [--config FILE] [--max-upload BYTES]
//
// The game's backend on this machine, for tests and demos. Loopback unless
// told otherwise; --port 0 picks a free port. The first line on stdout says
// where it listens. The signing salt comes from LUMORA_AUTH_SECRET, else from
// the game's own backend settings file.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "BackendService.h"
#include "BackendStore.h"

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
                 " [--max-upload BYTES]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string db = DefaultDataFolder() + "/backend.db";
    std::string seed = LUMORA_BACKEND_SEED_DIR;
    std::string config = std::string(LUMORA_RESOURCES_DIR) + "/Config/backend.json";
    size_t maxUpload = 2 * 1024 * 1024;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") return Usage("the game's local backend");
        if (arg != "--host" && arg != "--port" && arg != "--db" && arg != "--seed" && arg != "--config" &&
            arg != "--max-upload")
            return Usage("unknown option " + arg);
        if (!(v = value())) return Usage(arg + " needs a value");
        try {
            if (arg == "--host") host = v;
            else if (arg == "--port") port = std::stoi(v);
            else if (arg == "--db") db = v;
            else if (arg == "--seed") seed = v;
            else if (arg == "--config") config = v;
            else maxUpload = static_cast<size_t>(std::stoull(v));
        } catch (const std::exception&) {
            return Usage("bad value for " + arg);
        }
    }

    LumoraBackend::ServiceOptions options;
    options.seedDir = seed;
    options.maxUploadBytes = maxUpload;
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
        if (!dbParent.empty()) std::filesystem::create_directories(dbParent, ec);
        LumoraBackend::BackendStore store(db);
        LumoraBackend::BackendService service(options, store);

        httplib::Server server;
        server.set_payload_max_length(maxUpload + 256 * 1024);
        server.set_keep_alive_timeout(1);
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            // Method, path and status only: headers carry ids and signatures.
            std::cerr << req.method << " " << req.path << " " << res.status << "\n";
        });
        int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
        if (bound < 0) {
            std::cerr << "lumora-backend: cannot listen on " << host << ":" << port << "\n";
            return 1;
        }
        std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
        service.SetPublicBase("http://" + hostPart + ":" + std::to_string(bound));
        service.Register(server);

        std::atomic<bool> signalled{false};
        std::thread stopper([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            signalled.store(true);
            server.stop();
        });
        std::cout << "lumora-backend listening on http://" << hostPart << ":" << bound << std::endl;
        bool ok = server.listen_after_bind();
        // When listening ended on its own, wake the signal thread so it can end.
        if (!signalled.load()) pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "lumora-backend: " << e.what() << "\n";
        return 1;
    }
}

#pragma once
// A scripted backend for the picture screens: content lists and news by URL,
// image URLs ("/image/<id>") that point at pictures served from the script,
// and pictures that fail, or wait until the test lets them through.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"
#include "support/ScriptedTransport.h"

namespace TestSupport {

class PictureBackend {
public:
    // URL part -> reply body (the first part found in a URL wins).
    std::map<std::string, std::string> replies;
    std::set<int> failUrl, failDownload, hold;
    int downloads = 0;

    static std::string PictureUrl(int id) { return "http://pictures.test/" + std::to_string(id) + ".png"; }
    static std::string Png(int w = 4, int h = 3) {
        Engine::Texture2D t(w, h);
        auto bytes = t.EncodeToPNG();
        return std::string(bytes.begin(), bytes.end());
    }

    ScriptedTransport::Script Script() {
        return [this](const Engine::WebRequestData& r) {
            ScriptedTransport::Answer a;
            const std::string& url = r.url;
            auto fail = [&] {
                a.result = Engine::WebResult::ProtocolError;
                a.code = 404;
                return a;
            };
            if (url.rfind("http://pictures.test/", 0) == 0) {
                const int id = std::stoi(url.substr(21));
                ++downloads;
                if (failDownload.count(id)) return fail();
                a.body = Png(id % 2 ? 4 : 3, id % 2 ? 3 : 4);
                a.silent = hold.count(id) > 0;
                return a;
            }
            const auto image = url.find("/image/");
            if (image != std::string::npos) {
                const int id = std::stoi(url.substr(image + 7));
                if (failUrl.count(id)) return fail();
                a.body = "{\"id\":" + std::to_string(id) + ",\"url\":\"" + PictureUrl(id) + "\"}";
                return a;
            }
            for (auto& [part, body] : replies)
                if (url.find(part) != std::string::npos) {
                    a.body = body;
                    return a;
                }
            a.result = Engine::WebResult::ConnectionError;
            a.code = 0;
            return a;
        };
    }

    // Whether `count` pictures are held by now; waits a moment in real time,
    // for the transport's thread to get there.
    static bool Holding(const ScriptedTransport& transport, size_t count = 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return transport.Held().size() >= count;
    }
    // Lets the held pictures through.
    static void Release(ScriptedTransport& transport) {
        for (auto& t : transport.Held()) {
            Engine::WebResponse r;
            r.result = Engine::WebResult::Success;
            r.responseCode = 200;
            r.body = Png();
            r.downloadedBytes = r.body.size();
            t->Finish(std::move(r));
        }
    }
};

}  // namespace TestSupport

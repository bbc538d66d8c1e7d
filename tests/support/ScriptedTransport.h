#pragma once
// A stand-in network for web tests: records every request's URL and answers
// from a script, or hands the request on to another transport (the real one)
// while still recording it. "file://" reads never come here.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"
#include "engine/web/WebTransport.h"

namespace TestSupport {

class ScriptedTransport : public Engine::IWebTransport {
public:
    struct Answer {
        Engine::WebResult result = Engine::WebResult::Success;
        long code = 200;
        std::string body;
        bool silent = false;  // never answers (until Release)
        bool passOn = false;  // handed to the pass-through transport (the real one) instead
    };
    using Script = std::function<Answer(const Engine::WebRequestData&)>;

    // Installs itself as the engine's transport; the destructor puts the default back.
    static std::shared_ptr<ScriptedTransport> Install(Script script = nullptr,
                                                       std::shared_ptr<Engine::IWebTransport> passThrough = nullptr) {
        auto t = std::make_shared<ScriptedTransport>();
        t->script = std::move(script);
        t->passThrough = std::move(passThrough);
        Engine::WebRequest::SetTransport(t);
        return t;
    }
    ~ScriptedTransport() override {
        for (auto& t : held_) t->Drop();
    }
    static void Uninstall() { Engine::WebRequest::SetTransport(nullptr); }

    Script script;
    std::shared_ptr<Engine::IWebTransport> passThrough;

    void Send(std::shared_ptr<Engine::WebTransfer> transfer) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            urls_.push_back(transfer->data.url);
        }
        if (!script && passThrough) {
            passThrough->Send(std::move(transfer));
            return;
        }
        Answer a = script ? script(transfer->data) : Answer{};
        if (a.passOn && passThrough) {
            passThrough->Send(std::move(transfer));
            return;
        }
        if (a.silent) {
            std::lock_guard<std::mutex> lock(mutex_);
            held_.push_back(std::move(transfer));
            return;
        }
        Engine::WebResponse r;
        r.result = a.result;
        r.responseCode = a.code;
        if (a.result != Engine::WebResult::Success)
            r.error = a.result == Engine::WebResult::ProtocolError ? Engine::HttpStatusText(a.code) : "Cannot resolve destination host";
        r.downloadedBytes = a.body.size();
        transfer->ReportDownload(a.body.size(), a.body.size());
        r.body = std::move(a.body);
        transfer->Finish(std::move(r));
    }

    std::vector<std::string> Urls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return urls_;
    }
    size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return urls_.size();
    }
    size_t CountContaining(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (auto& u : urls_) n += u.find(part) != std::string::npos;
        return n;
    }
    // Requests that were left unanswered and whether their sender gave up on them.
    std::vector<std::shared_ptr<Engine::WebTransfer>> Held() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return held_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> urls_;
    std::vector<std::shared_ptr<Engine::WebTransfer>> held_;
};

}  // namespace TestSupport

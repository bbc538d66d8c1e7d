#include "core/prefs/BasePrefs.h"

#include <exception>
#include <map>
#include <memory>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Workers.h"

namespace Project::App {

using Engine::Log;
using Engine::SettingsStore;

namespace {

// Every unreadable text is kept: each may be the only copy of some progress.
void KeepAside(const std::string& key, const std::string& text) {
    const std::string newest = BasePrefs::BackupKey(key);
    if (SettingsStore::HasKey(newest) && SettingsStore::GetString(newest) == text) return;
    const std::string oldest = BasePrefs::BackupKey(key, BasePrefs::MaxBackups - 1);
    if (SettingsStore::HasKey(oldest)) Log::Warning(key + " Load(): dropping the oldest unreadable copy " + oldest);
    for (int age = BasePrefs::MaxBackups - 1; age > 0; --age) {
        const std::string younger = BasePrefs::BackupKey(key, age - 1);
        if (SettingsStore::HasKey(younger)) SettingsStore::SetString(BasePrefs::BackupKey(key, age), SettingsStore::GetString(younger));
    }
    SettingsStore::SetString(newest, text);
    Log::Warning(key + " Load(): the unreadable text is kept as " + newest);
}

// A document being parsed on another core for its Load.
struct ParsedAhead {
    std::shared_ptr<const std::string> text;  // as stored when the parse started
    Engine::Workers::JobPtr job;
    // Written by the job: the tree, or nothing when the text is no JSON
    // (Load then reads the text as always and reports it).
    std::shared_ptr<std::unique_ptr<Utils::JsonValue>> parsed;
};

std::map<std::string, ParsedAhead>& Ahead() {
    static std::map<std::string, ParsedAhead> ahead;
    return ahead;
}

}  // namespace

void BasePrefs::ReadAhead(const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        if (Ahead().count(key) || !SettingsStore::HasKey(key)) continue;
        ParsedAhead doc;
        doc.text = std::make_shared<const std::string>(SettingsStore::GetString(key));
        doc.parsed = std::make_shared<std::unique_ptr<Utils::JsonValue>>();
        doc.job = Engine::Workers::Run([text = doc.text, parsed = doc.parsed] {
            try {
                *parsed = std::make_unique<Utils::JsonValue>(Utils::JSON::Parse(*text));
            } catch (const std::exception&) {
                parsed->reset();
            }
        });
        Ahead().emplace(key, std::move(doc));
    }
}

// Concrete classes have written their change already (PREFS_DESTRUCTOR); a
// mark still here could only call into a half-destroyed object.
BasePrefs::~BasePrefs() { SettingsStore::ForgetChanged(this); }

void BasePrefs::WriteChangeBeforeGoing() {
    if (isLoaded) SettingsStore::WriteChanged(this);
}

void BasePrefs::KeepUnknownMembers(Utils::JsonValue& parsed, const std::function<bool(const std::string&)>& known) {
    unknownMembers_ = nullptr;
    if (!parsed.is_object()) return;
    for (auto& [name, value] : parsed.items()) {
        if (known(name)) continue;
        if (unknownMembers_.is_null()) unknownMembers_ = Utils::JsonValue::object();
        Utils::detail::AppendMember(unknownMembers_, name, std::move(value));
    }
}

std::string BasePrefs::WithUnknownMembers(std::string text) const {
    if (unknownMembers_.is_null() || text.size() < 2 || text.back() != '}') return text;
    Utils::detail::JsonText tail(64);
    for (auto& [name, value] : unknownMembers_.items()) {
        tail += ',';
        Utils::detail::AppendString(name, tail);
        tail += ':';
        Utils::detail::AppendValue(value, tail);
    }
    std::string more = tail.Take();
    text.pop_back();
    // No comma after the opening brace of a document without known members.
    text.append(text.size() == 1 ? more.substr(1) : more);
    text += '}';
    return text;
}

void BasePrefs::Load() {
    isLoaded = true;
    unknownMembers_ = nullptr;
    const std::string key = PREFS_KEY();
    if (!SettingsStore::HasKey(key)) return;
    // Whatever the row's kind: a document stored under the wrong one is
    // still the player's, to read or to keep aside.
    const std::string text = SettingsStore::GetText(key);
    std::unique_ptr<Utils::JsonValue> parsed;
    if (auto it = Ahead().find(key); it != Ahead().end()) {
        ParsedAhead doc = std::move(it->second);
        Ahead().erase(it);
        Engine::Workers::Wait(doc.job);
        if (*doc.text == text) parsed = std::move(*doc.parsed);
    }
    try {
        if (parsed) ReadParsed(*parsed);
        else ReadDocument(text);
        // A large tree is freed on another core.
        if (parsed) Engine::Workers::Run([tree = std::shared_ptr<Utils::JsonValue>(std::move(parsed))] {});
    } catch (const std::exception& e) {
        Log::Error(key + " Load(): " + e.what());
        // The unreadable text is the player's only copy: put it aside before
        // the defaults take its place, and start from a clean object rather
        // than from whatever was read before the failure.
        KeepAside(key, text);
        ResetToDefaults();
        unknownMembers_ = nullptr;
        Save();
    }
}

void BasePrefs::Save() {
    if (!isLoaded) return;
    // The text is made when the store writes, from the object as it is then.
    SettingsStore::MarkChanged(PREFS_KEY(), this, [this](std::string& text) {
        try {
            text = WriteDocument();
            return true;
        } catch (const std::exception& e) {
            // Keep the last good document rather than writing half of one.
            Log::Error(PREFS_KEY() + " Save(): " + e.what());
            return false;
        }
    });
}

}  // namespace Project::App

/*
 * Builds a tree of volume groups from JSON and reads or writes their volumes through exposed
 * parameter names. FromJson first makes the groups and their paths, then the parameter table that
 * SetFloat, GetFloat and ClearFloat look up. Each group keeps its own gain, and EffectiveGain
 * multiplies up the parent chain when asked, so a change to a parent reaches its children without
 * any update to them.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/Files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace Engine {

void AudioMixerGroup::SetVolumeDb(float db) {
    // Infinities and NaN count as silence; clamp alone would let a NaN through.
    if (!std::isfinite(db)) db = AudioMixer::MinDb;
    db = std::clamp(db, AudioMixer::MinDb, AudioMixer::MaxDb);
    volumeDb_.store(db);
    gain_.store(AudioMixer::DbToLinear(db));
}

float AudioMixerGroup::EffectiveGain() const {
    float g = gain_.load();
    // A group at -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01, and a parent at MinDb
    // silences everything below it.
    for (const AudioMixerGroup* p = parent_.get(); p; p = p->parent_.get()) g *= p->gain_.load();
    return g;
}

float AudioMixer::LinearToDb(float level) {
    // Written as a negated test so that NaN also lands on the floor; 0.0001 gives -80 dB and 1
    // gives 0 dB.
    if (!(level > 0.0001f)) level = 0.0001f;
    return 20.0f * std::log10(level);
}

float AudioMixer::DbToLinear(float db) {
    // The formula would give 0.0001 at -80 dB, so exact silence needs its own case.
    if (db <= MinDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const std::string& text) {
    // With exceptions turned off, bad text comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    auto m = std::make_shared<AudioMixer>();
    std::map<std::string, std::shared_ptr<AudioMixerGroup>> byName;
    if (auto it = j.find("groups"); it != j.end() && it->is_array()) {
        for (auto& g : *it) {
            if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) continue;
            std::string name = g["name"];
            // The first group of a given name wins, since parents, paths and parameters are looked
            // up by name.
            if (byName.count(name)) continue;
            std::shared_ptr<AudioMixerGroup> parent;
            std::string path = name;
            if (g.contains("parent") && g["parent"].is_string()) {
                // A parent must stand earlier in the array; otherwise the group becomes a root.
                // This order also rules out cycles, on which EffectiveGain would never end.
                auto p = byName.find(g["parent"].get<std::string>());
                if (p != byName.end()) {
                    parent = p->second;
                    // Extends the parent's full path: "Drums" under "Master/Music" becomes
                    // "Master/Music/Drums".
                    path = m->paths_[p->first] + "/" + name;
                }
            }
            auto group = std::make_shared<AudioMixerGroup>(name, parent);
            // This link is weak because the mixer owns its groups, and a strong one back would
            // keep both alive for good.
            group->mixer_ = m;
            if (g.contains("volume") && g["volume"].is_number()) group->SetVolumeDb(g["volume"].get<float>());
            byName[name] = group;
            m->paths_[name] = path;
            m->groups_.push_back(group);
        }
    }
    if (auto it = j.find("exposed"); it != j.end() && it->is_object()) {
        for (auto& [param, groupName] : it->items()) {
            if (!groupName.is_string()) continue;
            auto g = byName.find(groupName.get<std::string>());
            if (g == byName.end()) continue;
            // The volume at this point is the one from the file, already clamped, and ClearFloat
            // returns to it.
            m->exposed_[param] = Exposed{g->second, g->second->volumeDb()};
        }
    }
    return m;
}

std::shared_ptr<AudioMixer> AudioMixer::LoadFile(const std::string& file) {
    std::string text;
    if (!Files::ReadAll(file, text)) return nullptr;
    auto m = FromJson(text);
    if (!m) Log::Error("Not a readable mixer file: " + file);
    return m;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return false;
    it->second.group->SetVolumeDb(value);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return false;
    value = it->second.group->volumeDb();
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return false;
    it->second.group->SetVolumeDb(it->second.authoredDb);
    return true;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups_) {
        const std::string& path = paths_.at(g->name());
        // A suffix counts only from a slash on: "Music" matches "Master/Music" but not
        // "Master/BossMusic". An empty string matches every group.
        if (subPath.empty() || path == subPath ||
            (path.size() > subPath.size() && path.compare(path.size() - subPath.size(), subPath.size(), subPath) == 0 &&
             path[path.size() - subPath.size() - 1] == '/'))
            out.push_back(g);
    }
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::group(const std::string& name) const {
    for (auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

}  // namespace Engine

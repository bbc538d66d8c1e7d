#pragma once
// A mixer: a tree of groups whose volumes (in dB) scale every source routed
// to them, with named exposed parameters that drive those volumes.
//
// The ".mixer" resource is JSON:
//   { "groups": [ {"name": "Master"}, {"name": "Music", "parent": "Master"} ],
//     "exposed": { "MusicVolume": "Music" } }
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace Engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}
    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    float volumeDb() const { return volumeDb_.load(); }
    void SetVolumeDb(float db);
    // Linear gain of this group and every group above it (read by the audio thread).
    float EffectiveGain() const;
    // The mixer this group belongs to, while it is loaded.
    std::shared_ptr<AudioMixer> mixer() const { return mixer_.lock(); }

private:
    friend class AudioMixer;
    std::weak_ptr<AudioMixer> mixer_;
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    std::atomic<float> volumeDb_{0.0f};
    std::atomic<float> gain_{1.0f};
};

class AudioMixer : public Asset {
public:
    static constexpr float MinDb = -80.0f;
    static constexpr float MaxDb = 20.0f;

    static std::shared_ptr<AudioMixer> FromJson(const std::string& text);
    static std::shared_ptr<AudioMixer> LoadFile(const std::string& file);

    // Sets an exposed parameter; false (and nothing changes) when the mixer has no such parameter.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    // Back to the group's authored volume.
    bool ClearFloat(const std::string& name);
    // Groups whose path ("Master/Music") ends with the given name or path.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;
    std::shared_ptr<AudioMixerGroup> group(const std::string& name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // dB for a linear level and back; levels at or below 0.0001 are -80 dB (silence).
    static float LinearToDb(float level);
    static float DbToLinear(float db);

private:
    struct Exposed {
        std::shared_ptr<AudioMixerGroup> group;
        float authoredDb = 0;
    };
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, std::string> paths_;  // group name -> path
    std::map<std::string, Exposed> exposed_;
};

}  // namespace Engine

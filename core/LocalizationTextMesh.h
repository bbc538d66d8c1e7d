#pragma once
// Puts a translation into the 3D text on the same object (name labels over
// models) and keeps it in the current language, alignment rule included.
// Without a key the text's authored content is its key.
#include <string>

#include "core/Localization.h"
#include "engine/render/TextMesh.h"

namespace Project::App {

class LocalizationTextMesh : public LocalizedComponent {
public:
    LocalizationTextMesh() : LocalizedComponent(Kind::TextMesh) {}

    // The 3D text on this object, found on first use.
    Engine::TextMesh* TextMesh();
    const std::string& LocalizationKey() const { return _localizationKey; }
    void SetLocalizationKey(const std::string& key);
    void Refresh() override;

    // The 3D text's current content, or "" without one.
    virtual std::string GetKey();

private:
    Engine::TextMesh* FindTextMesh();
    Engine::Ref<Engine::TextMesh> _textMesh;
    bool lookedUp_ = false;
    std::string _localizationKey;
};

}  // namespace Project::App

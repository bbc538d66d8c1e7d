#pragma once
// Puts a translation into the UI text on the same object and keeps it in the
// current language. Without a key the text's authored content is its key.
#include <string>
#include <vector>

#include "core/Localization.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class LocalizationText : public LocalizedComponent {
public:
    LocalizationText() : LocalizedComponent(Kind::Text) {}

    // The UI text on this object, found on first use.
    Engine::Text* Text();
    const std::string& LocalizationKey() const { return _localizationKey; }
    // Stores the key, shows it raw, then the translation.
    void SetLocalizationKey(const std::string& key);
    // Format arguments for "{0}", "{1}" ...; they stay until replaced.
    void SetParameters(std::vector<std::string> parameters);
    const std::vector<std::string>& Parameters() const { return parameters; }
    // Takes the text's current content as the key again, then refreshes.
    void ReLocalize();
    void Refresh() override;

    // The text's current content, or "" without a text.
    virtual std::string GetKey();

protected:
    std::vector<std::string> parameters;

private:
    Engine::Text* FindText();
    Engine::Ref<Engine::Text> _text;
    bool lookedUp_ = false;
    std::string _localizationKey;
};

}  // namespace Project::App

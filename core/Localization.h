#pragma once
// The app's text table: every player-visible text by key, in the chosen language.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/Json.h"
#include "core/Singletons.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Engine {
class Text;
class TextMesh;
}

namespace Project::App {

// An object whose members keep their file order.
template <class V>
struct OrderedMap {
    std::vector<std::pair<std::string, V>> items;

    const V* Find(const std::string& key) const {
        for (auto& [k, v] : items)
            if (k == key) return &v;
        return nullptr;
    }
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    bool empty() const { return items.empty(); }
    size_t size() const { return items.size(); }
};

struct LocalizeRules {
    // Text alignment -> alignment, for 3D texts ("Left", "Center", "Right" or 0, 1, 2).
    std::map<std::string, std::string> alignments;
    // Read; no font is replaced.
    std::map<std::string, std::string> fonts;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("alignments", &LocalizeRules::alignments);
        v.Member("fonts", &LocalizeRules::fonts);
    }
};

struct KeyValueLocalize {
    LocalizeRules rules;
    std::map<std::string, std::string> localizeItems;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("rules", &KeyValueLocalize::rules);
        v.Member("localizeItems", &KeyValueLocalize::localizeItems);
    }
};

struct LocalizeLanguages {
    std::map<std::string, std::string> fonts;
    std::map<std::string, std::string> fontsCustomMaterials;
    // Locale code -> language name, in file order.
    OrderedMap<std::string> locales;
    // Language name -> its texts, in file order.
    OrderedMap<KeyValueLocalize> localization;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("fonts", &LocalizeLanguages::fonts);
        v.Member("fontsCustomMaterials", &LocalizeLanguages::fontsCustomMaterials);
        v.Member("locales", &LocalizeLanguages::locales);
        v.Member("localization", &LocalizeLanguages::localization);
    }
};

// A component that shows localized content and is refreshed on a language
// change: the UI text, 3D text and picture components derive from it.
class LocalizedComponent : public Engine::Component {
public:
    enum class Kind { Text, TextMesh, Image };
    explicit LocalizedComponent(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    // Shows the content for the current language.
    virtual void Refresh() = 0;

protected:
    // Refreshes itself each time it is shown, so that no frame draws the raw
    // key, and registers for language changes on its first frame.
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Kind kind_;
};

class Localization : public Core::MonoSingleton<Localization> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;

    static constexpr const char* EnglishLocale = "en";
    static constexpr const char* RussianLocale = "ru";
    static constexpr const char* GermanLocale = "ge";
    static constexpr const char* EnglishLanguage = "English";
    static constexpr const char* RussianLanguage = "Russian";
    static constexpr const char* GermanLanguage = "German";
    static constexpr const char* ResourcePath = "Localization/GameLocalize";
    static constexpr const char* SelectedLanguageKey = "selectedLanguage";

    // The parsed file; empty until loaded.
    LocalizeLanguages localizations;
    bool hasLocalizations = false;
    // The language record in use; empty until a language is applied.
    std::optional<KeyValueLocalize> currentLocalization;

    std::vector<Engine::Ref<LocalizedComponent>> AllLocalizedText;
    std::vector<Engine::Ref<LocalizedComponent>> AllLocalizedTextMeshes;
    std::vector<Engine::Ref<LocalizedComponent>> AllLocalizedImage;

    // Raised with the new locale after every language change, once the registered components are refreshed.
    Engine::Event<std::string> OnChangeLanguage;

    const std::string& Locale() const { return locale_; }
    const std::string& Language() const { return language_; }

    // The lookup every screen uses; makes the table on first use.
    static std::string GetValue(const std::string& key, const std::string& defaultValue = "");
    // The translation in the current language, or defaultValue. Before any language
    // is in use this loads the file, applies the launch language and returns defaultValue.
    std::string GetValueByKey(const std::string& key, const std::string& defaultValue = "", bool unused = false);
    std::string operator[](const std::string& key) { return GetValueByKey(key); }

    // True: the launch language (saved choice, else the device's); false: the file's next language.
    void ChangeLanguage(bool isLaunch);
    // Applies the locale code as it is.
    void ChangeLanguage(const std::string& newLocale);
    void ChangeLanguage(const char* newLocale) { ChangeLanguage(std::string(newLocale)); }

    std::string LocaleToLanguage(const std::string& locale) const;
    // Sets a UI text to the translation of key (defaultValue without one).
    void LocalizeText(Engine::Text* text, const std::string& key, const std::string& defaultValue);
    // Sets a 3D text to the translation of key (defaultValue without one), then
    // gives it the current language's alignment rule for its alignment.
    void LocalizeTextMesh(Engine::TextMesh* textMesh, const std::string& key, const std::string& defaultValue);
    // The current language's alignment rule for a 3D text's alignment (a name
    // or number); the alignment itself when the rule has none. 0 Left, 1 Center, 2 Right.
    int MapAlignment(int alignment) const;

    // Reads the file again and applies the launch language.
    void ReLoad();
    // "ru" on a Russian device, else "en".
    static std::string DeviceLocale();

    void Register(LocalizedComponent* component);
    void Unregister(LocalizedComponent* component);

    // "{0}", "{1}" ... replaced by the parameters; other braces stay as they are.
    static std::string Format(const std::string& text, const std::vector<std::string>& parameters);

protected:
    void OnCreate() override;

private:
    void Load();
    void ApplyLocale();
    std::vector<Engine::Ref<LocalizedComponent>>& ListOf(LocalizedComponent::Kind kind);

    std::string locale_ = EnglishLocale;
    std::string language_ = EnglishLanguage;
};

}  // namespace Project::App

namespace Project::Utils {

template <class V>
struct JsonAdapter<App::OrderedMap<V>> {
    static void Write(const App::OrderedMap<V>& m, JsonValue& out) {
        out = JsonValue::object();
        for (auto& [k, v] : m.items) out[k] = JSON::ToValue(v);
    }
    // Each entry replaces the one of the same key, else is appended.
    static void Read(const JsonValue& in, App::OrderedMap<V>& target) {
        if (!in.is_object()) throw JsonError("expected an object");
        for (auto it = in.begin(); it != in.end(); ++it) {
            V* slot = nullptr;
            for (auto& [k, v] : target.items)
                if (k == it.key()) slot = &v;
            if (!slot) {
                target.items.emplace_back(it.key(), V{});
                slot = &target.items.back().second;
            }
            try {
                JSON::PopulateFromValue(it.value(), *slot);
            } catch (JsonError& e) {
                e.AddPath(it.key());
                throw;
            }
        }
    }
};

}  // namespace Project::Utils

/*
 * Holds the text table parsed from a JSON resource and answers key lookups from a copy of one
 * language's record. Load fills the table; both ChangeLanguage overloads settle locale_ and end in
 * ApplyLocale, which stores the choice, swaps the record, refreshes the registered components and
 * then raises OnChangeLanguage. Loading has to come first, because ApplyLocale searches the loaded
 * table. Components register in Start and drop out in OnDestroy, and their Refresh asks back
 * through GetValueByKey. Format is separate from the table and fills numbered placeholders in
 * whatever text it is given.
 */
#include "core/Localization.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SettingsStore.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

namespace {

// The size check keeps std::equal from reading past the end of b. The casts matter because
// std::tolower is undefined for negative char values, which bytes of UTF-8 text can be.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The index is the alignment number that ParseAlignment returns, so the order must stay 0 Left, 1
// Center, 2 Right.
const char* const kAlignmentNames[] = {"Left", "Center", "Right"};

// An alignment written as a name or a number; -1 when it is neither.
int ParseAlignment(const std::string& text) {
    for (int i = 0; i < 3; ++i)
        if (text == kAlignmentNames[i]) return i;
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '2') return text[0] - '0';
    return -1;
}

}  // namespace

// --- components ---

void LocalizedComponent::OnEnable() {
    // Checks for a live table first, so that enabling a component does not create one; Start does
    // that through Instance().
    if (Localization::IsAlive()) Refresh();
}

void LocalizedComponent::Start() {
    Refresh();
    if (auto* table = Localization::Instance()) table->Register(this);
}

void LocalizedComponent::OnDestroy() {
    if (Localization::IsAlive()) Localization::Instance()->Unregister(this);
}

// --- the table ---

void Localization::OnCreate() {
    Load();
    ChangeLanguage(true);
}

std::string Localization::GetValue(const std::string& key, const std::string& defaultValue) {
    Localization* table = Instance();
    return table ? table->GetValueByKey(key, defaultValue) : defaultValue;
}

std::string Localization::GetValueByKey(const std::string& key, const std::string& defaultValue, bool) {
    if (!currentLocalization) {
        // Loading refreshes every localized text, which asks again; without a
        // table to load that would recurse for ever.
        static bool loading = false;
        if (loading) return defaultValue;
        loading = true;
        Load();
        ChangeLanguage(true);
        loading = false;
        // The triggering call gets the default even when loading worked. Registered components
        // were refreshed by ChangeLanguage with the new record, and later calls find their text.
        return defaultValue;
    }
    auto it = currentLocalization->localizeItems.find(key);
    return it == currentLocalization->localizeItems.end() ? defaultValue : it->second;
}

void Localization::Load() {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(ResourcePath);
    if (!asset) return;
    std::string text = asset->text;
    // Translations never hold raw line breaks or tabs; escaped "\n" survives.
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }),
               text.end());
    try {
        // When Read throws, neither assignment runs, so a table loaded earlier stays in use.
        localizations = Utils::JSON::Read<LocalizeLanguages>(text);
        hasLocalizations = true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Localization file cannot be read: ") + e.what());
    }
}

void Localization::ReLoad() {
    Load();
    ChangeLanguage(true);
}

std::string Localization::DeviceLocale() {
    std::string lang;
    try {
        lang = Engine::Application::systemLanguage();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        return EnglishLocale;
    }
    return lang == RussianLocale ? RussianLocale : EnglishLocale;
}

// Tries the whole code, then its first two characters, then falls back to English: "ru-RU" without
// an entry of its own resolves through "ru". Codes shorter than three characters have no shorter
// form to try and fall back without a warning.
std::string Localization::LocaleToLanguage(const std::string& locale) const {
    if (!hasLocalizations || localizations.locales.empty()) return EnglishLanguage;
    if (const std::string* name = localizations.locales.Find(locale)) return *name;
    if (locale.size() < 3) return EnglishLanguage;
    if (const std::string* name = localizations.locales.Find(locale.substr(0, 2))) return *name;
    Engine::Log::Warning("Language not Found " + locale);
    return EnglishLanguage;
}

void Localization::ChangeLanguage(bool isLaunch) {
    locale_ = Engine::SettingsStore::HasKey(SelectedLanguageKey)
                  ? Engine::SettingsStore::GetString(SelectedLanguageKey)
                  : DeviceLocale();
    if (!isLaunch && !localizations.localization.empty()) {
        const auto& languages = localizations.localization.items;
        size_t i = 0;
        if (const std::string* current = localizations.locales.Find(locale_)) {
            for (size_t n = 0; n < languages.size(); ++n)
                if (EqualsIgnoreCase(languages[n].first, *current)) {
                    i = n;
                    break;
                }
        }
        // The remainder wraps from the last language to the first: with three languages, index 2
        // gives (2 + 1) % 3 = 0.
        const std::string& next = languages[(i + 1) % languages.size()].first;
        for (auto& [code, name] : localizations.locales.items)
            if (name == next) {
                locale_ = code;
                break;
            }
    }
    ApplyLocale();
}

void Localization::ChangeLanguage(const std::string& newLocale) {
    locale_ = newLocale;
    ApplyLocale();
}

void Localization::ApplyLocale() {
    // Every start applies the stored language again: only a new choice is
    // written, handed to the store's thread at once (nothing waits for the disk).
    if (!Engine::SettingsStore::HasKey(SelectedLanguageKey) ||
        Engine::SettingsStore::GetString(SelectedLanguageKey) != locale_) {
        // A locale taken from the device on the first start is stored too, so from then on it
        // counts as the saved choice.
        Engine::SettingsStore::SetString(SelectedLanguageKey, locale_);
        Engine::SettingsStore::Commit();
    }
    language_ = LocaleToLanguage(locale_);
    // Runs before the refreshes below, which read currentLocalization. A language without a record
    // leaves the previous one in use.
    if (const KeyValueLocalize* record = localizations.localization.Find(language_)) currentLocalization = *record;

    for (auto* list : {&AllLocalizedTextMeshes, &AllLocalizedText, &AllLocalizedImage}) {
        auto copy = *list;  // a refresh may register or destroy components
        for (auto& ref : copy)
            if (auto* c = ref.get()) c->Refresh();
    }
    // Listeners get a copy, so one that changes the language again does not alter the value being
    // passed around.
    std::string locale = locale_;
    OnChangeLanguage.Invoke(locale);
}

void Localization::LocalizeText(Engine::Text* text, const std::string& key, const std::string& defaultValue) {
    if (text) text->text = GetValueByKey(key, defaultValue);
}

void Localization::LocalizeTextMesh(Engine::TextMesh* textMesh, const std::string& key,
                                    const std::string& defaultValue) {
    if (!textMesh) return;
    textMesh->text = GetValueByKey(key, defaultValue);
    const int mapped = MapAlignment(static_cast<int>(textMesh->alignment));
    if (mapped >= 0 && mapped <= 2) textMesh->alignment = static_cast<Engine::TextAlignment>(mapped);
}

// Rules are tried in the map's sorted order and the first match decides, so "0" goes before
// "Left". With the rule "Left" to "Right", alignment 0 gives 2; a target that cannot be parsed
// gives the input back.
int Localization::MapAlignment(int alignment) const {
    if (!currentLocalization || alignment < 0 || alignment > 2) return alignment;
    for (auto& [from, to] : currentLocalization->rules.alignments) {
        if (ParseAlignment(from) != alignment) continue;
        int mapped = ParseAlignment(to);
        return mapped >= 0 ? mapped : alignment;
    }
    return alignment;
}

std::vector<Engine::Ref<LocalizedComponent>>& Localization::ListOf(LocalizedComponent::Kind kind) {
    switch (kind) {
        case LocalizedComponent::Kind::TextMesh: return AllLocalizedTextMeshes;
        case LocalizedComponent::Kind::Image: return AllLocalizedImage;
        case LocalizedComponent::Kind::Text: break;
    }
    return AllLocalizedText;
}

void Localization::Register(LocalizedComponent* component) {
    if (!component) return;
    auto& list = ListOf(component->kind());
    for (auto& r : list)
        if (r.get() == component) return;
    list.emplace_back(component);
}

// component must not be null, since its kind picks the list. The same pass drops references whose
// component is already gone.
void Localization::Unregister(LocalizedComponent* component) {
    auto& list = ListOf(component->kind());
    list.erase(std::remove_if(list.begin(), list.end(),
                              [component](const Engine::Ref<LocalizedComponent>& r) {
                                  return !r.get() || r.get() == component;
                              }),
               list.end());
}

namespace {
// "D2" pads a whole number with zeros to two digits, "F2" writes two decimals;
// parameters that are not numbers, and other formats, stay as they are.
std::string ApplyNumberFormat(const std::string& value, const std::string& format) {
    // An empty format, as from a plain "{0}", ends here. At most two digits remain, so std::stoi
    // stays in range.
    if (format.size() < 2 || format.size() > 3 || (format[0] != 'D' && format[0] != 'F')) return value;
    if (!std::all_of(format.begin() + 1, format.end(), [](char d) { return d >= '0' && d <= '9'; })) return value;
    const int digits = std::stoi(format.substr(1));
    char buffer[64];
    if (format[0] == 'D') {
        char* end = nullptr;
        errno = 0;
        long long number = std::strtoll(value.c_str(), &end, 10);
        // *end catches trailing characters such as "12a", errno catches overflow, and the empty
        // check is needed because "" also leaves *end at zero.
        if (value.empty() || *end != '\0' || errno != 0) return value;
        // Negating in unsigned arithmetic also works for the smallest long long. The sign is
        // written apart, so "-5" with "D2" gives "-05".
        unsigned long long magnitude = number < 0 ? 0ull - static_cast<unsigned long long>(number) : number;
        std::snprintf(buffer, sizeof buffer, "%s%0*llu", number < 0 ? "-" : "", digits, magnitude);
    } else {
        char* end = nullptr;
        double number = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || !std::isfinite(number)) return value;
        std::snprintf(buffer, sizeof buffer, "%.*f", digits, number);
    }
    return buffer;
}
}  // namespace

// Makes one pass and never rescans inserted parameters, so braces inside them stay. "{0:D2}/{1}"
// with "7" and "12" gives "07/12", and "{{0}}" gives "{0}".
std::string Localization::Format(const std::string& text, const std::vector<std::string>& parameters) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;  // "{{" and "}}" are literal braces
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = text.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                std::string inside = text.substr(i + 1, close - i - 1);
                std::string digits = inside.substr(0, inside.find(':'));
                // Up to three digits keep std::stoul in range; a longer or non-numeric name is
                // copied as plain text.
                if (!digits.empty() && digits.size() < 4 &&
                    std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; })) {
                    size_t index = std::stoul(digits);
                    if (index < parameters.size()) {
                        out += ApplyNumberFormat(parameters[index], inside.find(':') == std::string::npos
                                                                         ? std::string()
                                                                         : inside.substr(inside.find(':') + 1));
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace Project::App

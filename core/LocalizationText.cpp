/*
 * Shows a translated key in the object's UI text: setters store the key or parameters and pass
 * control to Refresh, which looks up and formats.
 */
#include "core/LocalizationText.h"

namespace Project::App {

Engine::Text* LocalizationText::FindText() {
    if (!lookedUp_ || !_text) {
        lookedUp_ = true;
        _text = GetComponent<Engine::Text>();
    }
    return _text.get();
}

Engine::Text* LocalizationText::Text() { return FindText(); }

std::string LocalizationText::GetKey() {
    Engine::Text* t = FindText();
    return t ? t->text : "";
}

void LocalizationText::SetLocalizationKey(const std::string& key) {
    _localizationKey = key;
    // Also clears old content, so with an empty key Refresh does not take the former translation
    // as the key.
    if (Engine::Text* t = FindText()) t->text = key;
    Refresh();
}

void LocalizationText::SetParameters(std::vector<std::string> values) {
    // After the first lookup the text may already show a translation, so its content is no longer
    // read as the key.
    if (!lookedUp_) {
        FindText();
        _localizationKey = GetKey();
    }
    parameters = std::move(values);
    Refresh();
}

void LocalizationText::ReLocalize() {
    FindText();
    _localizationKey = GetKey();
    Refresh();
}

void LocalizationText::Refresh() {
    Engine::Text* t = FindText();
    if (!t) return;
    if (_localizationKey.empty()) _localizationKey = GetKey();
    Localization* table = Localization::Instance();
    std::string value = table ? table->GetValueByKey(_localizationKey, _localizationKey) : _localizationKey;
    t->text = parameters.empty() ? value : Localization::Format(value, parameters);
}

}  // namespace Project::App

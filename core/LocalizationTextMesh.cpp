/*
 * Shows a translated key in the object's 3D text, leaving lookup and alignment to the table's
 * LocalizeTextMesh.
 */
#include "core/LocalizationTextMesh.h"

namespace Project::App {

Engine::TextMesh* LocalizationTextMesh::FindTextMesh() {
    if (!lookedUp_ || !_textMesh) {
        lookedUp_ = true;
        _textMesh = GetComponent<Engine::TextMesh>();
    }
    return _textMesh.get();
}

Engine::TextMesh* LocalizationTextMesh::TextMesh() { return FindTextMesh(); }

std::string LocalizationTextMesh::GetKey() {
    Engine::TextMesh* t = FindTextMesh();
    return t ? t->text : "";
}

void LocalizationTextMesh::SetLocalizationKey(const std::string& key) {
    _localizationKey = key;
    Refresh();
}

void LocalizationTextMesh::Refresh() {
    Engine::TextMesh* t = FindTextMesh();
    if (!t) return;
    // The authored content must be taken as the key before the translation overwrites it; later
    // refreshes then reuse the stored key.
    if (_localizationKey.empty()) _localizationKey = GetKey();
    if (Localization* table = Localization::Instance())
        table->LocalizeTextMesh(t, _localizationKey, _localizationKey);
    else
        t->text = _localizationKey;
}

}  // namespace Project::App

/*
 * Records how a model looks, copies such records and manages the picture file that goes with a
 * saved one. Set reads the renderers' colours through CaptureColors, which serves the current and
 * the first-format record alike. CopyFrom and GetCopy pass through the JSON form, while Copy
 * assigns field by field. SaveAppearance puts a look in its slot and drops the replaced picture
 * through Preview, which reaches the disk only by ValidePath and shares one loaded sprite among
 * the images that ask for it.
 */
#include "character/CharacterAppearanceData.h"

#include <filesystem>
#include <system_error>

#include "backend/Json.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/web/WebRequest.h"

namespace Project::App {

using Utils::JSON;

const std::vector<std::string>& ColorPropertyList() {
    static const std::vector<std::string> list = {"_Color", "_Color1", "_Color2", "_Color3", "_Color4"};
    return list;
}

// --- Preview ---

Preview::Preview(std::shared_ptr<Engine::Texture2D> texture, std::string path) : filePath(std::move(path)) {
    if (texture) {
        loaded_ = std::make_shared<Loaded>();
        loaded_->texture = std::move(texture);
    }
}

// A path saved as "/old/CharacterPreviews/a.png" becomes this device's data folder plus
// "/CharacterPreviews/a.png", so a look still finds its picture when the data folder differs.
std::string Preview::ValidePath() const {
    const std::string folder = std::string("/") + FolderName;
    size_t at = filePath.find(folder);
    if (at == std::string::npos) return "";
    // The tail: one or more separators, then a plain file name. Anything else
    // (a deeper path, "..", a name glued to the folder's) could reach outside
    // the folder once re-rooted, so it names no file.
    std::string_view tail(filePath);
    tail.remove_prefix(at + folder.size());
    size_t slashes = 0;
    while (slashes < tail.size() && tail[slashes] == '/') ++slashes;
    if (slashes == 0) return "";
    std::string_view name = tail.substr(slashes);
    // The view is given its length of 3 because a plain literal would end at the NUL, and a name
    // with a NUL inside would then pass.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return "";
    return Engine::Application::persistentDataPath() + folder + std::string(tail);
}

bool Preview::HasFile() const {
    const std::string path = ValidePath();
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The first call starts the request and calls made while it runs only join the waiting list, so
// one load serves them all. A null image loads the picture without showing it.
void Preview::LoadToImage(Engine::Image* image) {
    if (loaded_ && loaded_->sprite) {
        if (image) image->sprite = loaded_->sprite;
        return;
    }
    const std::string path = ValidePath();
    if (path.empty()) {
        Engine::Log::Warning("Preview: no picture file for this look");
        return;
    }
    // Copies of a Preview made after this share the same Loaded, so a picture fetched through one
    // shows through the others.
    if (!loaded_) loaded_ = std::make_shared<Loaded>();
    if (image) loaded_->waiting.emplace_back(image);
    if (loaded_->loading) return;
    loaded_->loading = true;
    // Weak: a look dropped meanwhile needs no picture.
    std::weak_ptr<Loaded> weak = loaded_;
    auto request = Engine::WebRequest::GetTexture("file://" + path);
    request->OnCompleted([weak](Engine::AsyncOperation& op) {
        auto& done = static_cast<Engine::WebRequest&>(op);
        auto state = weak.lock();
        if (!state) return;
        state->loading = false;
        // Taken out before the result is checked, so a failed load empties the list too and the
        // next LoadToImage starts a new request.
        auto waiting = std::move(state->waiting);
        state->waiting.clear();
        if (!done.texture()) {
            Engine::Log::Warning("Preview: " + done.error());
            return;
        }
        state->texture = done.texture();
        auto w = static_cast<float>(state->texture->width());
        auto h = static_cast<float>(state->texture->height());
        state->sprite = Engine::Sprite::Create(state->texture, Engine::Rect(0, 0, w, h), {0.5f, 0.5f}, 100.0f);
        for (auto& ref : waiting)
            if (auto* img = ref.get()) img->sprite = state->sprite;
    });
    // Sent last, when the completion handler is already in place.
    request->Send();
}

// Leaves filePath as it is, so HasFile gives false once the file is gone.
void Preview::Remove() const {
    const std::string path = ValidePath();
    if (path.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    if (ec) Engine::Log::Warning("Preview: the picture could not be deleted: " + ec.message());
}

// Drops only this object's share: a copy that holds the same Loaded keeps the picture. If none
// does, a load still running ends without effect.
void Preview::Dispose() { loaded_.reset(); }

// --- looks ---

namespace {

template <class Target>
void CaptureColors(Target& target, Engine::Renderer* renderer, const std::map<std::string, Engine::Color>* defaults) {
    CharacterColorsPrefsData record;
    // A renderer without a material still gets an entry below, with no colours in it.
    auto material = renderer->sharedMaterials.empty() ? nullptr : renderer->material();
    if (material)
        for (const auto& property : ColorPropertyList()) {
            if (!material->HasProperty(property)) continue;
            Engine::Color current = material->GetColor(property);
            bool isDefault = false;
            if (defaults)
                if (auto it = defaults->find(property); it != defaults->end()) isDefault = SameColor(current, it->second);
            record.ByProperty[property] = isDefault ? DefaultColorMarker : current;
        }
    // Keyed by object name, so of two renderers with the same name the later one's record stays.
    target.ObjectsColors[renderer->gameObject()->name()] = std::move(record);
}

}  // namespace

// Index, Preview and IsWatched keep their defaults, so the new look counts as empty until it is
// given a preview.
CharacterAppearanceData::CharacterAppearanceData(App::ObjectsColors objectsColors, App::MakeupByType makeup,
                                                 App::JewelryItems jewels, int nailsMeshId,
                                                 Engine::Color nailsMeshColor, int hairsIndex,
                                                 std::optional<std::string> clothesSetProductId)
    : NailsMeshId(nailsMeshId),
      NailsMeshColor(nailsMeshColor),
      HairsIndex(hairsIndex),
      ClothesSetProductId(std::move(clothesSetProductId)),
      JewelryItems(std::move(jewels)),
      MakeupByType(std::move(makeup)),
      ObjectsColors(std::move(objectsColors)) {}

CharacterAppearanceData CharacterAppearanceData::From(const CharacterAppearanceData& other) {
    CharacterAppearanceData look;
    look.CopyFrom(other);
    return look;
}

// Entries found only in this look survive, so an exact copy needs a fresh target, as in From: a
// map with "A" that takes one with "B" ends with both.
void CharacterAppearanceData::CopyFrom(const CharacterAppearanceData& other) {
    // A missing preview is written as null, and null clears ours.
    JSON::PopulateFromValue(JSON::ToValue(other), *this);
}

CharacterAppearanceData CharacterAppearanceData::GetCopy() const {
    return JSON::FromValue<CharacterAppearanceData>(JSON::ToValue(*this));
}

// Replaces the maps whole, unlike CopyFrom, and leaves Index, Preview and IsWatched alone. The
// makeup states go on sharing their Preset pointers with the record.
void CharacterAppearanceData::Copy(const Obsolete::CharacterPrefsData& data) {
    NailsMeshId = data.NailsMeshId;
    NailsMeshColor = data.NailsMeshColor;
    HairsIndex = data.HairsIndex;
    ClothesSetProductId = data.ClothesSetProductId;
    JewelryItems = data.JewelryItems;
    MakeupByType = data.MakeupByType;
    ObjectsColors = data.ObjectsColors;
}

// Cleared first, so renderers no longer in the list leave nothing behind. A renderer whose name
// has no defaults gets its colours recorded as they are.
void CharacterAppearanceData::Set(const std::vector<Engine::Renderer*>& objects,
                                  const RendersColors* defaultRendersColor) {
    ObjectsColors.clear();
    for (auto* renderer : objects) {
        if (!renderer) continue;
        const std::map<std::string, Engine::Color>* defaults = nullptr;
        if (defaultRendersColor)
            if (auto it = defaultRendersColor->find(renderer->gameObject()->name()); it != defaultRendersColor->end())
                defaults = &it->second;
        CaptureColors(*this, renderer, defaults);
    }
}

void Obsolete::CharacterPrefsData::Set(const std::vector<Engine::Renderer*>& objects,
                                       const std::vector<std::map<std::string, Engine::Color>>* defaultRendersColor) {
    ObjectsColors.clear();
    // A null renderer is skipped but still uses up its index, which keeps the later ones lined up
    // with their defaults.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]) continue;
        const std::map<std::string, Engine::Color>* defaults =
            defaultRendersColor && i < defaultRendersColor->size() ? &(*defaultRendersColor)[i] : nullptr;
        CaptureColors(*this, objects[i], defaults);
    }
}

// --- one fairy's looks ---

bool CharacterPrefsData::HasAnyUnwatched() const {
    for (const auto& look : SavedAppearances)
        if (look.Preview && !look.IsWatched) return true;
    return false;
}

// The look is taken by value, so it may come from SavedAppearances itself: growing the vector
// can't invalidate it. With one slot filled, index 3 adds slots 1 to 3.
void CharacterPrefsData::SaveAppearance(CharacterAppearanceData appearance, int index) {
    if (index < 0) {
        Engine::Log::Error("SaveAppearance: no slot " + std::to_string(index));
        return;
    }
    while (static_cast<int>(SavedAppearances.size()) <= index) SavedAppearances.emplace_back();
    // Taken only after the growth, which may move the elements. The paths are compared as resolved
    // by ValidePath, so two stored paths from different data folders that lead to the same file
    // count as one.
    auto& slot = SavedAppearances[static_cast<size_t>(index)];
    // The new look may keep the same picture file; only a different one goes.
    if (slot.Preview && !(appearance.Preview && appearance.Preview->ValidePath() == slot.Preview->ValidePath()))
        slot.Preview->Remove();
    appearance.Index = index;
    slot = std::move(appearance);
}

}  // namespace Project::App

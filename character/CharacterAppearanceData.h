#pragma once
// A fairy's look and the records it is made of. One JSON form serves the
// local save ("Characters"), the cloud save and the fashion contest.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "character/ColorsPreset.h"
#include "character/JewelriesPreset.h"
#include "character/MakeupPreset.h"
#include "core/IDisposable.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Image;
class Renderer;
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Project::App {

// Stored for a colour property that keeps the model's own colour.
inline constexpr Engine::Color DefaultColorMarker{0.75f, 0.75f, 0.75f, 0.75f};

// The material colour properties a look records (and the 3D colouring paints).
const std::vector<std::string>& ColorPropertyList();

// Renderer name -> (colour property -> colour): the colours a model's
// renderers had when it loaded.
using RendersColors = std::map<std::string, std::map<std::string, Engine::Color>>;

// The picture of a saved look: a file under "CharacterPreviews" in the data
// folder. Only the path is stored; the picture is loaded when shown.
class Preview : public IDisposable {
public:
    static constexpr bool JsonOptIn = true;
    // Read anew, never filled in place: a new path must not keep an old picture.
    static constexpr bool JsonAsset = true;
    static constexpr const char* FolderName = "CharacterPreviews";

    Preview() = default;
    explicit Preview(std::string path) : filePath(std::move(path)) {}
    Preview(std::shared_ptr<Engine::Texture2D> texture, std::string path);

    const std::string& PathToFile() const { return filePath; }
    // The stored path re-rooted in this device's data folder: its data folder
    // followed by the stored tail from "/CharacterPreviews" on. Only a plain
    // file name may follow the folder (no separators, no "." or ".."); any
    // other path has no valid file and gives "".
    std::string ValidePath() const;
    // ValidePath names a file that exists.
    bool HasFile() const;
    // Shows the picture in the image, loading it on first use; a failed load
    // is logged and the image keeps what it showed.
    void LoadToImage(Engine::Image* image);
    // Deletes the file at ValidePath, when there is one.
    void Remove() const;
    // Lets go of the loaded picture.
    void Dispose() override;

    std::shared_ptr<Engine::Sprite> Sprite() const { return loaded_ ? loaded_->sprite : nullptr; }

    template <class V>
    static void JsonMembers(V& v) {
        v.Marked("pathToFile", &Preview::filePath);
    }

private:
    struct Loaded {
        std::shared_ptr<Engine::Texture2D> texture;
        std::shared_ptr<Engine::Sprite> sprite;
        bool loading = false;
        std::vector<Engine::Ref<Engine::Image>> waiting;
    };
    std::string filePath;
    std::shared_ptr<Loaded> loaded_;
};

// The painted colours of one renderer.
class CharacterColorsPrefsData {
public:
    std::map<std::string, Engine::Color> ByProperty;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("ByProperty", &CharacterColorsPrefsData::ByProperty);
    }
};

// Colour and layer texture of one makeup part. The part's preset and type are
// bound again from the map key when a look is applied.
class MakeupState {
public:
    Engine::Color Color = Engine::Color::White();
    MakeupTextureData TextureData;
    std::shared_ptr<MakeupPreset> Preset;  // not saved
    PartType Type = PartType::Lip;         // not saved

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Color", &MakeupState::Color);
        v.Member("TextureData", &MakeupState::TextureData);
        v.Ignored("Preset");
        v.Ignored("Type");
    }
};

using JewelryItems = std::map<JewelryType, JewelriesPreset::JewelryItem>;
using MakeupByType = std::map<PartType, MakeupState>;
using ObjectsColors = std::map<std::string, CharacterColorsPrefsData>;

namespace Obsolete {
class CharacterPrefsData;
}

// One look of a fairy.
class CharacterAppearanceData {
public:
    int Index = 0;  // slot of a saved look; 0 in the worn look
    std::optional<App::Preview> Preview;
    int NailsMeshId = 0;
    Engine::Color NailsMeshColor{0, 0, 0, 0};
    int HairsIndex = 0;
    std::optional<std::string> ClothesSetProductId;  // empty or null: the default set
    App::JewelryItems JewelryItems;
    App::MakeupByType MakeupByType;
    App::ObjectsColors ObjectsColors;
    bool IsWatched = false;

    CharacterAppearanceData() = default;
    // Keeps the given maps themselves (a look received from another player).
    CharacterAppearanceData(App::ObjectsColors objectsColors, App::MakeupByType makeup, App::JewelryItems jewels,
                            int nailsMeshId, Engine::Color nailsMeshColor, int hairsIndex,
                            std::optional<std::string> clothesSetProductId);
    // A copy through CopyFrom.
    static CharacterAppearanceData From(const CharacterAppearanceData& other);

    bool IsEmpty() const { return !Preview.has_value(); }

    // Overwrites the scalars and the preview with the other look's (a missing
    // preview clears this one's); the maps keep their entries and take the
    // other's key by key. Goes through the JSON form, so nothing is shared.
    void CopyFrom(const CharacterAppearanceData& other);
    // A deep copy.
    CharacterAppearanceData GetCopy() const;
    // Takes the values of a first-format record, with maps of their own.
    void Copy(const Obsolete::CharacterPrefsData& data);
    // Records the renderers' current colours in ObjectsColors; a colour still
    // equal to the renderer's recorded default is stored as DefaultColorMarker.
    void Set(const std::vector<Engine::Renderer*>& objects, const RendersColors* defaultRendersColor);

    template <class V>
    static void JsonMembers(V& v) {
        using A = CharacterAppearanceData;
        v.Member("Index", &A::Index);
        v.Member("Preview", &A::Preview);
        v.Member("NailsMeshId", &A::NailsMeshId);
        v.Member("NailsMeshColor", &A::NailsMeshColor);
        v.Member("HairsIndex", &A::HairsIndex);
        v.Member("ClothesSetProductId", &A::ClothesSetProductId);
        v.Member("JewelryItems", &A::JewelryItems);
        v.Member("MakeupByType", &A::MakeupByType);
        v.Member("ObjectsColors", &A::ObjectsColors);
        v.Member("IsWatched", &A::IsWatched);
        v.Ignored("IsEmpty");
    }
};

// The worn look and the saved looks of one fairy model.
class CharacterPrefsData {
public:
    CharacterAppearanceData CurrentAppearance;
    std::vector<CharacterAppearanceData> SavedAppearances;  // index = slot; empty slots hold empty looks

    // Some saved look has a preview and has not been seen yet.
    bool HasAnyUnwatched() const;
    // Stores the look in slot `index` (with that Index), adding empty slots up
    // to it and deleting the preview file of the look it replaces. Does not save.
    void SaveAppearance(CharacterAppearanceData appearance, int index);

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("CurrentAppearance", &CharacterPrefsData::CurrentAppearance);
        v.Member("SavedAppearances", &CharacterPrefsData::SavedAppearances);
        v.Getter("HasAnyUnwatched", &CharacterPrefsData::HasAnyUnwatched);
    }
};

namespace Obsolete {

// A fairy's look in the first format of "Characters" (no saved looks).
class CharacterPrefsData {
public:
    int NailsMeshId = 0;
    Engine::Color NailsMeshColor{0, 0, 0, 0};
    int HairsIndex = 0;
    std::optional<std::string> ClothesSetProductId;
    App::JewelryItems JewelryItems;
    App::MakeupByType MakeupByType;
    App::ObjectsColors ObjectsColors;

    CharacterPrefsData() = default;
    CharacterPrefsData(const CharacterPrefsData&) = default;
    CharacterPrefsData& operator=(const CharacterPrefsData&) = default;
    // As the look's Set, the defaults given per renderer in renderer order.
    void Set(const std::vector<Engine::Renderer*>& objects,
             const std::vector<std::map<std::string, Engine::Color>>* defaultRendersColor);

    template <class V>
    static void JsonMembers(V& v) {
        using O = CharacterPrefsData;
        v.Member("NailsMeshId", &O::NailsMeshId);
        v.Member("NailsMeshColor", &O::NailsMeshColor);
        v.Member("HairsIndex", &O::HairsIndex);
        v.Member("ClothesSetProductId", &O::ClothesSetProductId);
        v.Member("JewelryItems", &O::JewelryItems);
        v.Member("MakeupByType", &O::MakeupByType);
        v.Member("ObjectsColors", &O::ObjectsColors);
    }
};

}  // namespace Obsolete

}  // namespace Project::App

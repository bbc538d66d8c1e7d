/*
 * Holds the data that describes each difficulty and the two screen shapes the layout is given for.
 * Each JsonMembers template lists its type's fields for a visitor as pairs of key and member
 * pointer, so a new field needs a line there as well.
 */
#pragma once
// The jigsaw's settings per difficulty ("Presets/MiniGames/Puzzle/PuzzlePreset").
#include <vector>

#include "core/presets/PresetAsset.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

struct PuzzleDificulty {
    int PieceCountX = 5;
    int PieceCountY = 5;
    Engine::Vector2 ImageSize{500, 500};  // the preset's own units
    // Stored apart from the counts, and nothing here keeps them in step. The defaults agree with
    // each other: 5 by 5 makes 25 pieces, and 500 / 5 gives a cell of 100.
    int PiecesCount = 25;
    Engine::Vector2 CellSize{100, 100};
    int GameTimeMin = 5;
    std::vector<Engine::Vector2> PiecesPositions;  // per id, the picture's offset inside the piece

    template <class V>
    static void JsonMembers(V& v) {
        // The strings are the keys of the stored data, so renaming one also means changing the
        // preset.
        v.Member("PieceCountX", &PuzzleDificulty::PieceCountX);
        v.Member("PieceCountY", &PuzzleDificulty::PieceCountY);
        v.Member("ImageSize", &PuzzleDificulty::ImageSize);
        v.Member("PiecesCount", &PuzzleDificulty::PiecesCount);
        v.Member("CellSize", &PuzzleDificulty::CellSize);
        v.Member("GameTimeMin", &PuzzleDificulty::GameTimeMin);
        v.Member("PiecesPositions", &PuzzleDificulty::PiecesPositions);
    }
};

class PuzzlePreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;
    static constexpr const char* Path = "Presets/MiniGames/Puzzle/PuzzlePreset";

    std::vector<PuzzleDificulty> Difficulty;
    float ImageShowDelaySec = 2;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Difficulty", &PuzzlePreset::Difficulty);
        v.Member("ImageShowDelaySec", &PuzzlePreset::ImageShowDelaySec);
    }
};

// A screen button placed by the screen's shape.
struct ButtonSettings {
    Engine::Ref<Engine::RectTransform> Transform;
    Engine::Vector2 pos_aspect_19_5x9, pos_aspect_16x9;
};

// One set of values for each of two screen shapes. 16:9 is about 1.78 and 19.5:9 about 2.17, the
// ends between which AspectBlend runs from 0 to 1.
struct GridCellSettings {
    float width_aspect_19_5x9 = 240;
    Engine::Vector2 size_aspect_19_5x9{130, 130};
    float width_aspect_16x9 = 200;
    Engine::Vector2 size_aspect_16x9{110, 110};
};

}  // namespace Project::App

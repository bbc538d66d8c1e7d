/*
 * Gives each kind of scene a fixed number and a matching name.
 */
#pragma once
// The scene kinds, one scene each.
#include "backend/Json.h"

namespace Project::App {

// None stands for no known scene: the loader falls back to it without a scene table and does not
// navigate back to it. With the numbers written out, a new kind added at the end leaves the others
// unchanged.
enum class SceneType {
    None = 0,
    Menu = 1,
    RoomBase = 2,
    RoomQuilla = 3,
    RoomLinnet = 4,
    RoomHazelle = 5,
    RoomMarvie = 6,
    RoomYselle = 7,
    Computer = 8,
    Painting = 9,
    Salon = 10,
    MinigameDifferences = 11,
    MinigameDobble = 12,
    MinigameGomoku = 13,
    MinigameMatch3 = 14,
    MinigameMatch3d = 15,
    MinigameMemo = 16,
    MinigamePuzzle = 17,
    Wardrobe = 18,
    LookAndFind = 19,
    Music = 20,
    MultiplayerLobby = 21,
    MultiplayerRoom = 22,
    FashionContest = 23,
    Lumora1Menu = 24,
    PhotoStudio = 25,
    Chat = 26,
};
// Repeats the enumerators in their order, so a new kind has to be added here too.
LUMORA_ENUM_NAMES(SceneType, None, Menu, RoomBase, RoomQuilla, RoomLinnet, RoomHazelle, RoomMarvie, RoomYselle,
                  Computer, Painting, Salon, MinigameDifferences, MinigameDobble, MinigameGomoku, MinigameMatch3,
                  MinigameMatch3d, MinigameMemo, MinigamePuzzle, Wardrobe, LookAndFind, Music, MultiplayerLobby,
                  MultiplayerRoom, FashionContest, Lumora1Menu, PhotoStudio, Chat)

}  // namespace Project::App

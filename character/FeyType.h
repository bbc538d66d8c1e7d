#pragma once
// The fairies, and the poses their models stand in.
#include "backend/Json.h"

namespace Project::App {

enum class FeyType { QUILLA = 0, LINNET = 1, HAZELLE = 2, MARVIE = 3, YSELLE = 4, ANY = 999 };
LUMORA_ENUM_NAMES(FeyType, QUILLA, LINNET, HAZELLE, MARVIE, YSELLE, ANY)

enum class PoseType { Pose1 = 1, Pose2 = 2, Pose3 = 3, Pose4 = 4, Pose5 = 5 };
LUMORA_ENUM_NAMES(PoseType, Pose1, Pose2, Pose3, Pose4, Pose5)

}  // namespace Project::App

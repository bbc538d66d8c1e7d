#pragma once
// The test arm: a two-bone skeleton (Hips, Hand one unit above) bending a
// strip of three rows of vertices, two materials, vertex colours, a picture,
// two clips and an animator controller in the scene's extras.
#include <cstdint>
#include <string>
#include <vector>

namespace ModelTest {

// The controller: Idle (loops) -> Wave on trigger "UseAction" with ActionID 1,
// Wave -> Idle by exit time; parameters ActionID, UseAction, LerpPos, IsFly.
extern const char* const kArmController;

// nodes: Arm (root) > Hips > Hand, Arm > Body (the skinned strip) and, when
// withTemplate, Arm > Props with template extras.
std::vector<uint8_t> ArmGlb(bool withController = true, const std::string& rootExtras = "",
                            const std::string& propsExtras = "");

// A lone skinned strip whose bones are named Hips and Hand but are not in the file.
std::vector<uint8_t> SleeveGlb();

}  // namespace ModelTest

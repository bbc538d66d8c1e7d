#pragma once
// Where each vertex stream goes in the GPU's vertex shaders. Meshes are
// uploaded interleaved in this order; every program (UI, lit, unlit, skinned)
// binds its inputs to these locations, so one vertex array serves them all.
#include <cstddef>
#include <cstdint>

namespace Engine {

enum class VertexAttribute : int {
    Position = 0,     // vec3
    Normal = 1,       // vec3
    TexCoord0 = 2,    // vec2
    Color = 3,        // vec4, 0..1
    BoneIndices = 4,  // uvec4 (four bone slots per vertex)
    BoneWeights = 5,  // vec4, summing to 1 where the mesh is skinned
};

// Bones that can move one vertex, and how many a skinned draw may use.
constexpr int kBonesPerVertex = 4;
constexpr int kMaxSkinBones = 64;  // eng_Bones[64] in the mesh program

// One vertex as uploaded.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
    uint16_t boneIndices[kBonesPerVertex];
    float boneWeights[kBonesPerVertex];
};

struct VertexAttributeFormat {
    VertexAttribute attribute;
    int components;
    bool integer;  // unsigned 16-bit integers read as uvec
    size_t offset;
};

inline constexpr VertexAttributeFormat kGpuVertexFormat[] = {
    {VertexAttribute::Position, 3, false, offsetof(GpuVertex, position)},
    {VertexAttribute::Normal, 3, false, offsetof(GpuVertex, normal)},
    {VertexAttribute::TexCoord0, 2, false, offsetof(GpuVertex, uv)},
    {VertexAttribute::Color, 4, false, offsetof(GpuVertex, color)},
    {VertexAttribute::BoneIndices, kBonesPerVertex, true, offsetof(GpuVertex, boneIndices)},
    {VertexAttribute::BoneWeights, kBonesPerVertex, false, offsetof(GpuVertex, boneWeights)},
};

}  // namespace Engine

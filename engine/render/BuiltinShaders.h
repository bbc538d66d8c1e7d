#pragma once
// The GLSL the renderer brings: the mesh program (lit, or unlit with UNLIT,
// skinned with SKINNED) and the copy used by blits without a material.
// Sources are bodies: the version line and the keywords' #defines go first.
//
// What a mesh program gets (a shader's own program may use any of it):
//   inputs   a_position, a_normal, a_uv, a_color, a_boneIndices, a_boneWeights
//            at the locations of VertexAttribute
//   engine   mat4 eng_Model, eng_ViewProj, eng_Normal (inverse transpose of
//            eng_Model); vec4 eng_Ambient; int eng_LightCount (also the
//            macro ENG_LIGHTS in the built-in program); vec4
//            eng_LightDir[4], eng_LightColor[4] (directions the light
//            travels, world space; colour times intensity); float eng_Opaque;
//            with SKINNED mat3x4 eng_Bones[kMaxSkinBones] (bind-pose mesh
//            space to the renderer's local space, per bone: the three upper
//            rows of the affine matrix, one per column, so that
//            vec4(p, 1.0) * eng_Bones[i] is the moved point), and
//            ENG_SKIN_WEIGHTS (1..4), the bone slots that carry weight in the
//            mesh (heaviest first, weights summing to 1)
//   material any uniform by property name: float, int, vec2-4 (colours and
//            vectors), sampler2D (white when unset)
//   variants ENG_NO_TEXTURE when "_MainTex" is unset; ENG_NO<name> (e.g.
//            ENG_NO_LayerMask) for any other sampler the fragment stage
//            declares that the material leaves unset; ENG_NO_VERTEX_COLOR
//            when the mesh has no colours (see ENG_VERTEX_COLOR_INPUT)

namespace Engine::BuiltinShaders {

inline const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in uvec4 a_boneIndices;
layout(location = 5) in vec4 a_boneWeights;
uniform mat4 eng_Model;
uniform mat4 eng_ViewProj;
uniform mat4 eng_Normal;
#ifdef SKINNED
uniform mat3x4 eng_Bones[64];
#ifndef ENG_SKIN_WEIGHTS
#define ENG_SKIN_WEIGHTS 4
#endif
#endif
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;  // for effects placed in the world (zone glow)
void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 n = a_normal;
#ifdef SKINNED
    // Only the slots some vertex of the mesh uses: the rest weigh nothing.
    mat3x4 skin = eng_Bones[a_boneIndices.x] * a_boneWeights.x;
#if ENG_SKIN_WEIGHTS > 1
    skin += eng_Bones[a_boneIndices.y] * a_boneWeights.y;
#endif
#if ENG_SKIN_WEIGHTS > 2
    skin += eng_Bones[a_boneIndices.z] * a_boneWeights.z;
#endif
#if ENG_SKIN_WEIGHTS > 3
    skin += eng_Bones[a_boneIndices.w] * a_boneWeights.w;
#endif
    p = vec4(p * skin, 1.0);
    n = vec4(n, 0.0) * skin;
#endif
    v_normal = mat3(eng_Normal) * n;
    v_uv = a_uv;
    v_color = a_color;
    vec4 w = eng_Model * p;
    v_world = w.xyz;
    gl_Position = eng_ViewProj * w;
}
)";

// The vertex colour as a fragment stage of a mesh program declares it: with
// ENG_NO_VERTEX_COLOR (the mesh has none, so every vertex is white) a
// constant, which spares a software GPU interpolating it over every triangle.
#define ENG_VERTEX_COLOR_INPUT \
    "#ifdef ENG_NO_VERTEX_COLOR\n" \
    "const vec4 v_color = vec4(1.0);\n" \
    "#else\n" \
    "in vec4 v_color;\n" \
    "#endif\n"

inline const char* const kMeshFragment = ENG_VERTEX_COLOR_INPUT R"(
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 eng_Ambient;
uniform int eng_LightCount;
uniform vec4 eng_LightDir[4];
uniform vec4 eng_LightColor[4];
uniform float eng_Opaque;
out vec4 fragColor;
void main() {
#ifdef ENG_NO_TEXTURE
    vec4 c = _Color * v_color;
#else
    vec4 c = _Color * v_color * texture(_MainTex, v_uv);
#endif
#ifndef UNLIT
    // Meshes without normals draw unlit.
    if (dot(v_normal, v_normal) > 1e-12) {
        vec3 n = normalize(v_normal);
        vec3 light = eng_Ambient.rgb;
        // ENG_LIGHTS (0..4) is fixed per variant, so the loop unrolls.
        for (int i = 0; i < ENG_LIGHTS; ++i) light += eng_LightColor[i].rgb * max(0.0, -dot(n, eng_LightDir[i].xyz));
        c.rgb *= light;
    }
#endif
    if (eng_Opaque > 0.5) c.a = 1.0;
    fragColor = c;
}
)";

// Copies _MainTex over the target: texel for texel at the same size
// (ENG_EXACT), bilinear otherwise. Two variants rather than a branch: a
// software GPU runs both sides of every branch.
inline const char* const kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
#ifdef ENG_EXACT
    fragColor = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
#else
    fragColor = texture(_MainTex, v_uv);
#endif
}
)";

}  // namespace Engine::BuiltinShaders

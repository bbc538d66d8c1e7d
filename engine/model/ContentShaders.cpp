/*
 * Builds the GLSL fragment sources for the content materials and registers them by name. The mesh
 * programs are joined from shared lighting and hue text plus their own main, and the two
 * texture-blending passes stand alone. Much of the behaviour is picked by preprocessor keywords in
 * the text, so one source yields many variants. Nothing is compiled in the functions here; they
 * only assemble strings and hand them to Shader.
 */
#include "engine/model/ContentShaders.h"

#include <string>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"

namespace Engine {

namespace {

// Lighting shared by the mesh programs: ambient plus up to four suns.
const char* const kLighting = R"(
uniform vec4 eng_Ambient;
uniform int eng_LightCount;
uniform vec4 eng_LightDir[4];
uniform vec4 eng_LightColor[4];
uniform float eng_Opaque;
vec3 Lit(vec3 rgb, vec3 normal) {
#ifdef UNLIT
    return rgb;
#else
    if (dot(normal, normal) <= 1e-12) return rgb;
    vec3 n = normalize(normal);
    vec3 light = eng_Ambient.rgb;
#ifdef ENG_LIGHTS
    // The light count is fixed per variant, so the loop unrolls.
    for (int i = 0; i < ENG_LIGHTS; ++i) light += eng_LightColor[i].rgb * max(0.0, -dot(n, eng_LightDir[i].xyz));
#else
    for (int i = 0; i < 4; ++i) {
        if (i >= eng_LightCount) break;
        light += eng_LightColor[i].rgb * max(0.0, -dot(n, eng_LightDir[i].xyz));
    }
#endif
    return rgb * light;
#endif
}
)";

// Hue is a fraction of a full turn, so adding to it wraps: 0.9 shifted by 0.3 gives 0.2. The tiny
// 1e-10 terms keep greys and black from dividing by zero. Saturation, brightness and contrast are
// doubled, which makes 0.5 neutral. Contrast spreads values around the middle: at 0.75 the factor
// is 1.5, so a channel of 0.8 becomes 0.3 * 1.5 + 0.5 = 0.95. The final clamp catches what
// brightness or contrast pushes out of range.
const char* const kHue = R"(
uniform vec4 _Hue;
vec3 RgbToHsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}
vec3 HsvToRgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}
// (hue, saturation, brightness, contrast); (0, 0.5, 0.5, 0.5) keeps the colour.
vec3 ApplyHue(vec3 rgb) {
    vec3 hsv = RgbToHsv(rgb);
    hsv.x = fract(hsv.x + _Hue.x);
    hsv.y = clamp(hsv.y * _Hue.y * 2.0, 0.0, 1.0);
    vec3 c = HsvToRgb(hsv) * (_Hue.z * 2.0);
    c = (c - 0.5) * (_Hue.w * 2.0) + 0.5;
    return clamp(c, 0.0, 1.0);
}
)";

// Layer colours are mixed in order, so a later layer covers an earlier one: with _LayerColor 2 and
// a mask of (1, 0.5, 0, 0) the tint becomes _Color1 and then goes halfway to _Color2. With
// _LAYERMASK_VERTEX the vertex colour serves as the mask, so shade is white to stop it tinting the
// result as well. The selection, outline and ripple come after Lit, so lighting does not dim them.
std::string FairyFragment() {
    // The lighting text goes first because main calls Lit and reads eng_Opaque. In the outline,
    // _Outline reaches full width at 1/120, and abs makes both sides of a surface count as facing.
    // The ripple shows only while _RippleOrigin.w is strictly between 0 and 1, growing and fading
    // together: at 0.5 with a radius setting of 4, the ring is at distance 2 with half its
    // strength. _Saturate moves the colour at most halfway to grey.
    return std::string(kLighting) + ENG_VERTEX_COLOR_INPUT + R"(
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 _Color;
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform vec4 _Color3;
uniform vec4 _Color4;
uniform float _LayerColor;
uniform sampler2D _MainTex;
uniform sampler2D _LayerMask;
uniform vec4 _LayerMask_TexelSize;
in vec3 v_world;
// The colouring game's selection: outline (a fresnel rim), the chosen
// layer lit a little, the ripple ring and a faded look for the other parts.
uniform float _Outline;
uniform vec4 _OutlineColor;
uniform float _Saturate;
uniform vec4 _RippleOrigin;
uniform vec4 _RippleRadiusWidth;
uniform vec4 _BlinkColor;
uniform float _outlineFresnelPower;
uniform vec4 _PaintCameraPosition;
out vec4 fragColor;
void main() {
#ifdef ENG_NO_TEXTURE
    vec4 tex = vec4(1.0);  // the white an unset picture reads as, without sampling it
#else
    vec4 tex = texture(_MainTex, v_uv);
#endif
#ifdef _LAYERMASK_VERTEX
    // Parts made of plain shapes say per vertex which layer they take.
    vec4 mask = v_color;
    vec4 shade = vec4(1.0);
#else
    // Without a mask the layers have nowhere to show.
#ifdef ENG_NO_LayerMask
    vec4 mask = vec4(0.0);
#else
    vec4 mask = _LayerMask_TexelSize.z > 0.0 ? texture(_LayerMask, v_uv) : vec4(0.0);
#endif
    vec4 shade = v_color;
#endif
    int layers = int(_LayerColor);
    vec4 tint = _Color;
    if (layers >= 1) tint = mix(tint, _Color1, mask.r);
    if (layers >= 2) tint = mix(tint, _Color2, mask.g);
    if (layers >= 3) tint = mix(tint, _Color3, mask.b);
    if (layers >= 4) tint = mix(tint, _Color4, mask.a);
    vec4 c = tex * tint * shade;
    c.rgb = Lit(c.rgb, v_normal);
#if defined(_LAYERSELECT_NONE) || defined(_LAYERSELECT_LAYER1) || defined(_LAYERSELECT_LAYER2) || defined(_LAYERSELECT_LAYER3) || defined(_LAYERSELECT_LAYER4)
    float chosen = 0.0;
#if defined(_LAYERSELECT_NONE)
    chosen = 1.0 - clamp(mask.r + mask.g + mask.b + mask.a, 0.0, 1.0);
#elif defined(_LAYERSELECT_LAYER1)
    chosen = mask.r;
#elif defined(_LAYERSELECT_LAYER2)
    chosen = mask.g;
#elif defined(_LAYERSELECT_LAYER3)
    chosen = mask.b;
#else
    chosen = mask.a;
#endif
    c.rgb += _BlinkColor.rgb * _BlinkColor.a * 0.12 * chosen;
#endif
#ifdef _OUTLINE_USE
    if (dot(v_normal, v_normal) > 1e-12) {
        vec3 view = normalize(_PaintCameraPosition.xyz - v_world);
        float facing = abs(dot(normalize(v_normal), view));
        float width = clamp(_Outline * 120.0, 0.0, 1.0);
        float rim = pow(clamp(1.0 - facing, 0.0, 1.0), max(_outlineFresnelPower, 0.1) * 1.5);
        float edge = smoothstep(1.0 - width, 1.0 - width * 0.5, rim + 0.35 * width);
        c.rgb = mix(c.rgb, _OutlineColor.rgb, clamp(edge * _OutlineColor.a, 0.0, 1.0));
    }
    // The ring that sweeps over the chosen part from the camera.
    float open = _RippleOrigin.w;
    if (open > 0.0 && open < 1.0) {
        float r = open * _RippleRadiusWidth.x;
        float w = max(_RippleRadiusWidth.y, 0.01) * 0.25;
        float ring = 1.0 - smoothstep(0.0, w, abs(distance(v_world, _RippleOrigin.xyz) - r));
        c.rgb += _BlinkColor.rgb * _BlinkColor.a * 0.35 * ring * (1.0 - open);
    }
#endif
    if (_Saturate > 0.0) c.rgb = mix(c.rgb, vec3(dot(c.rgb, vec3(0.3, 0.59, 0.11))), clamp(_Saturate, 0.0, 1.0) * 0.5);
    if (eng_Opaque > 0.5) c.a = 1.0;
    fragColor = c;
}
)";
}

// Hue is applied before lighting, so it shifts the surface colour and not the light; the glow is
// added after, so it shows in the dark too. Zone rings add up where they cross, and a zone with
// radius 0 or less is skipped. The w of a zone's position sets the ring's softness: with w 1 and
// radius 2, the ring is full at distance 2, half at 2.125 and gone at 2.25.
std::string RoomFragment() {
    // kLighting and kHue must stand before main, which calls Lit and ApplyHue. The zone loop has a
    // constant bound equal to the array sizes, so a _ZoneCount above 10 cannot index past them.
    return std::string(kLighting) + kHue + ENG_VERTEX_COLOR_INPUT + R"(
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_world;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _HighlightColor;
uniform vec4 _HighlightScanColor;
uniform int _ZoneCount;
uniform float _ZoneRadius[10];
uniform vec4 _ZoneObjectPosition[10];
out vec4 fragColor;
void main() {
#ifdef ENG_NO_TEXTURE
    vec4 c = _Color * v_color;  // an unset picture reads as white
#else
    vec4 c = _Color * v_color * texture(_MainTex, v_uv);
#endif
#ifdef _USEHUE_USE
    c.rgb = ApplyHue(c.rgb);
#endif
    c.rgb = Lit(c.rgb, v_normal);
#ifdef _USEGLOW_USE
    // The object glows; rings of the zone points sweep over it as they grow.
    vec3 glow = _HighlightColor.rgb * _HighlightColor.a * 0.35;
    for (int i = 0; i < 10; ++i) {
        if (i >= _ZoneCount) break;
        float r = _ZoneRadius[i];
        if (r <= 0.0) continue;
        float width = max(_ZoneObjectPosition[i].w, 0.01) * 0.25;
        float d = distance(v_world, _ZoneObjectPosition[i].xyz);
        float ring = 1.0 - smoothstep(0.0, width, abs(d - r));
        glow += _HighlightScanColor.rgb * _HighlightScanColor.a * ring;
    }
    c.rgb += glow;
#endif
    if (eng_Opaque > 0.5) c.a = 1.0;
    fragColor = c;
}
)";
}

// Generates a pass that lays up to eight tinted textures over each other, layer 0 at the bottom.
// The text is built in loops because GLSL samplers here are separate numbered uniforms, so each
// layer needs its own line.
std::string Blend2Pass() {
    std::string s = "in vec2 v_uv;\nout vec4 fragColor;\n";
    for (int i = 0; i < 8; ++i) {
        std::string n = std::to_string(i);
        // All eight layers are declared in every variant, even those whose sampling line is left
        // out below.
        s += "uniform vec4 _BaseColor" + n + ";\nuniform sampler2D _BaseColorMap" + n + ";\nuniform vec4 _BaseColorMap" + n +
             "_TexelSize;\n";
    }
    // Colour is mixed by the layer's alpha while alpha keeps the larger value: 0.2 under a layer
    // of 1.0 with alpha 0.5 gives 0.6. BLEND_LAYERS drops the size test, so its bits must name
    // only layers that have a texture.
    s += R"(
vec4 Over(vec4 under, vec4 sampled, vec4 size, vec4 tint) {
#ifndef BLEND_LAYERS
    if (size.z <= 0.0) return under;  // no texture: the layer adds nothing
#endif
    vec4 t = sampled * tint;
    return vec4(mix(under.rgb, t.rgb, t.a), max(under.a, t.a));
}
void main() {
    vec4 c = vec4(0.0);
)";
    // Variants a software GPU needs, which samples every layer whether a
    // branch skips it or not: BLEND_LAYERS (bit i: layer i has a texture)
    // leaves the others out, and BLEND_EXACT (bit i: layer i is the target's
    // size) reads those texel for texel, as filtering at texel centres would.
    for (int i = 0; i < 8; ++i) {
        // Layer 3 gets bit 8, for example, so BLEND_LAYERS set to 5 keeps layers 0 and 2.
        const std::string n = std::to_string(i), bit = std::to_string(1 << i);
        const std::string rest = ", _BaseColorMap" + n + "_TexelSize, _BaseColor" + n + ");\n";
        s += "#if !defined(BLEND_LAYERS) || (BLEND_LAYERS & " + bit + ")\n";
        s += "#if defined(BLEND_EXACT) && (BLEND_EXACT & " + bit + ")\n";
        // gl_FragCoord lies at pixel centres, so (10.5, 3.5) truncates to texel (10, 3), the one
        // under this pixel when the sizes match.
        s += "    c = Over(c, texelFetch(_BaseColorMap" + n + ", ivec2(gl_FragCoord.xy), 0)" + rest;
        s += "#else\n";
        s += "    c = Over(c, texture(_BaseColorMap" + n + ", v_uv)" + rest;
        s += "#endif\n#endif\n";
    }
    // The alpha gathered in c is dropped; the target ends up opaque even where no layer drew, and
    // is black there.
    s += "    fragColor = vec4(c.rgb, 1.0);\n}\n";
    return s;
}

// With _ONLYADDITIVE_ON the second picture is copied as it is, alpha included, and the first is
// not sampled. Otherwise the second is mixed over the first by its alpha, and the larger alpha is
// kept.
const char* const kBlendPass = R"(
in vec2 v_uv;
uniform sampler2D _BaseColorMap0;
uniform sampler2D _BaseColorMap1;
out vec4 fragColor;
void main() {
    vec4 add = texture(_BaseColorMap1, v_uv);
#ifdef _ONLYADDITIVE_ON
    fragColor = add;
#else
    vec4 under = texture(_BaseColorMap0, v_uv);
    fragColor = vec4(mix(under.rgb, add.rgb, add.a), max(under.a, add.a));
#endif
}
)";

}  // namespace

void RegisterContentShaders() {
    // The mesh programs share one vertex stage, so any input their fragment text reads must match
    // one of its outputs by name and type.
    Shader::RegisterProgram("Lumora/Fairy", BuiltinShaders::kMeshVertex, FairyFragment());
    Shader::RegisterProgram("Lumora/Room", BuiltinShaders::kMeshVertex, RoomFragment());
    // The faded look alone: the room program, whose glow stays off without _USEGLOW_USE.
    Shader::RegisterProgram("Lumora/Hue", BuiltinShaders::kMeshVertex, RoomFragment());
    Shader::RegisterPass("CustomRenderTexture/Blend2Textures", 0, Blend2Pass());
    Shader::RegisterPass("CustomRenderTexture/BlendTextures", 0, std::string(kBlendPass));
}

}  // namespace Engine

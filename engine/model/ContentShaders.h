#pragma once
// The game's own shaders, as GLSL programs and passes registered by name:
//   "Lumora/Fairy"  paintable body: _MainTex x _Color, with up to four layer
//                   colours _Color1.._Color4 (count in _LayerColor) laid over
//                   where the channels r, g, b, a of _LayerMask say (of the vertex
//                   colour with _LAYERMASK_VERTEX); the colouring's selection:
//                   _OUTLINE_USE draws a rim of _OutlineColor (width _Outline,
//                   seen from the global _PaintCameraPosition) and the ripple ring
//                   (_RippleOrigin, _RippleRadiusWidth), _LAYERSELECT_NONE and
//                   _LAYERSELECT_LAYER1..4 light the chosen layer, _Saturate fades;
//   "Lumora/Room"   room objects: lit _MainTex x _Color; _USEGLOW_USE adds
//                   the zone glow (globals _HighlightColor, _HighlightScanColor,
//                   _ZoneCount, _ZoneRadius[10], _ZoneObjectPosition[10], whose
//                   w is the ring's width); _USEHUE_USE applies _Hue;
//   "Lumora/Hue"    the faded look alone (_USEHUE_USE with _Hue = hue,
//                   saturation, brightness, contrast; 0, 0.5, 0.5, 0.5 changes nothing);
//   "CustomRenderTexture/Blend2Textures"  layers 0..7 (_BaseColorMap<i> tinted
//                   by _BaseColor<i>) laid over each other; unset maps add nothing;
//   "CustomRenderTexture/BlendTextures"  _ONLYADDITIVE_ON writes _BaseColorMap1,
//                   _ONLYADDITIVE_OFF lays it over _BaseColorMap0 (the texture itself).
namespace Engine {

void RegisterContentShaders();

}  // namespace Engine

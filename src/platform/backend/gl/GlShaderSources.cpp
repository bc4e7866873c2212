/*
 * Holds the GLSL text of the renderer's vertex and fragment stages as string constants. Each
 * vertex stage hands its `out` values to the fragment stage it is linked with, so names and types
 * must agree on both sides, and the uniform names are a contract with whatever code sets them. The
 * lit pair does its lighting per vertex and leaves shadow, highlight and fog to the pixel; its
 * #ifdef switches change that interface, so both stages need the same defines. The lit fog and the
 * backdrop use the same vertical gradient curve and must change together, or distant surfaces stop
 * blending into the background.
 */
#include "platform/backend/gl/GlShaderSources.h"

namespace platform::glsl {

// Computes the light that LIT_FS later scales by the shadow. Wrapping lets sunlight reach past the
// edge: a face at right angles to the sun still gets 0.23, and it ends near facing -0.3. The
// exposure step turns a light of 1.3 into 0.8 + 0.25 * (1 - exp(-2)), about 1.02, and scales
// ambient and sun by the same 0.78; the 1e-4 floor avoids dividing by zero in the dark. With fog
// from 20 to 60, a vertex 40 away gets 0.5 squared, 0.25. Fog start and end must differ, since
// their difference is the divisor.
const char* const LIT_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec2 uFog; // start, end (world units)
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vAmbient; // sky/ground light with a soft rim, smooth enough to light per vertex
out vec4 vSun;     // wrapped sunlight before shadows; alpha: how much the face looks at the sun
out float vFog;
#ifdef SHADOWS
// The light's projection is affine, so the map coordinate interpolates exactly: one matrix per
// vertex instead of per pixel.
out vec3 vShadowCoord;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorldPos = world.xyz;
    vec3 n = normalize(uNormalMatrix * aNormal);
    vNormal = n;
    vec3 v = normalize(uCameraPos - world.xyz);
    float rim = 1.0 - max(dot(n, v), 0.0);
    vAmbient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * (1.0 + rim * rim * rim * 0.25);
    // Wrapped diffuse per vertex: exact on flat faces, smooth on the low-poly round shapes, and it
    // keeps the per-pixel work to the shadow lookup (and the highlight where there is one).
    float facing = dot(n, uToSun);
    vSun = vec4(uSunColor * clamp(facing * 0.77 + 0.23, 0.0, 1.0), clamp(facing * 5.0, 0.0, 1.0));
    // Exposure: sky plus sun on a face turned up adds to well over 1 and would wash the authored
    // colour out to white. Light up to 0.8 passes as it is; above, a soft shoulder brings it to
    // about 1, so a lit floor shows its own colour. Per vertex, on the unshadowed light: shadows
    // then take their share of the same scale.
    vec3 light = vAmbient + vSun.rgb;
    vec3 over = max(light - 0.8, 0.0);
    vec3 shaped = min(light, vec3(0.8)) + 0.25 * (1.0 - exp(-over * 4.0));
    vec3 exposure = shaped / max(light, vec3(1e-4));
    vAmbient *= exposure;
    vSun.rgb *= exposure;
#ifdef FOG
    float f = clamp((length(uCameraPos - world.xyz) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vFog = f * f;
#else
    vFog = 0.0;
#endif
#ifdef SHADOWS
    // Pushed off the surface along the normal, more where the light grazes it, against acne.
    vec3 p = world.xyz + n * (uNormalOffset * (1.5 - max(facing, 0.0)));
    vShadowCoord = (uLightViewProj * vec4(p, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * world;
}
)";

// Variants: UNLIT (colour as is), SHADOWS (receives the sun's shadow; SOFT_SHADOWS filters it),
// FOG (distance fog), SPECULAR (a highlight; matte surfaces leave it out).
// Soft casual look: wrapped diffuse from the sun, a sky/ground ambient, a gentle highlight and
// rim, and filtered shadows that only take away part of the sun. Written for llvmpipe too: every
// operation per pixel shows in the frame time, so what can be per vertex is.
const char* const LIT_FS = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vAmbient;
in vec4 vSun;
in float vFog;
#ifdef SHADOWS
in vec3 vShadowCoord;
#endif
uniform vec4 uColor;
uniform float uSmoothness;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uCameraPos;
#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
#endif
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform float uShadowSoftness;
uniform vec4 uFogTop;
uniform vec4 uFogBottom;
uniform float uInvHeight; // 1 / framebuffer height
layout(location = 0) out vec4 fragColor;

// Far surfaces fade into whatever backdrop is behind them on screen.
vec3 Fog(vec3 color) {
#ifdef FOG
    float t = clamp(gl_FragCoord.y * uInvHeight, 0.0, 1.0);
    vec3 backdrop = mix(uFogBottom.rgb, uFogTop.rgb, t * t * (3.0 - 2.0 * t));
    return mix(color, backdrop, vFog);
#else
    return color;
#endif
}

#ifdef SHADOWS
float Shadow() {
    vec3 c = vShadowCoord;
#ifdef SOFT_SHADOWS
    // Four bilinear comparisons: a 4x4-texel soft edge for the price of four taps.
    vec2 o = uShadowTexel * uShadowSoftness;
    float s = texture(uShadowMap, vec3(c.xy + vec2(-o.x, -o.y), c.z));
    s += texture(uShadowMap, vec3(c.xy + vec2(o.x, -o.y), c.z));
    s += texture(uShadowMap, vec3(c.xy + vec2(-o.x, o.y), c.z));
    s += texture(uShadowMap, vec3(c.xy + vec2(o.x, o.y), c.z));
    return s * 0.25;
#else
    // One bilinear comparison: a two-texel edge.
    return texture(uShadowMap, c);
#endif
}
#endif

void main() {
#ifdef UNLIT
    fragColor = vec4(Fog(uColor.rgb), uColor.a);
#else
#ifdef SHADOWS
    // Outside the map the clamped edge texels, which no caster reaches, read as lit; beyond its
    // far plane the reference clamps to 1 and passes.
    float shadow = Shadow();
#else
    float shadow = 1.0;
#endif
    float lit = 1.0 - uShadowStrength + uShadowStrength * shadow;
    vec3 color = uColor.rgb * (vAmbient + vSun.rgb * lit);
#ifdef SPECULAR
    // Blinn highlight with a fixed exponent of 32 by squaring: no pow per pixel.
    vec3 n = normalize(vNormal);
    vec3 h = normalize(uToSun + normalize(uCameraPos - vWorldPos));
    float s = max(dot(n, h), 0.0);
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    color += uSunColor * (s * uSmoothness * 0.5 * shadow * vSun.a);
#endif
    fragColor = vec4(Fog(min(color, vec3(1.0))), uColor.a);
#endif
}
)";

// Places casters with the same uLightViewProj that LIT_VS uses for its lookup, so both must be
// given the same matrix or shadows shift. The casters go in unmoved: the offset along the normal
// is applied on the receiving side alone.
const char* const SHADOW_VS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0));
}
)";

// Empty on purpose: depth is written by the fixed pipeline, and the shadow pass needs no colour.
const char* const SHADOW_FS = R"(
void main() {
}
)";

// A strip of BACKDROP_BANDS bands covering the screen at the far plane, coloured per vertex so
// each pixel only copies its colour: drawn after opaque geometry, the depth test leaves just
// the uncovered pixels, and those cost almost nothing.
const char* const BACKDROP_VS = R"(
uniform vec4 uTop;
uniform vec4 uBottom;
uniform float uBands;
out vec4 vColor;
void main() {
    float row = float(gl_VertexID / 2);
    float t = row / uBands;
    vColor = vec4(mix(uBottom.rgb, uTop.rgb, t * t * (3.0 - 2.0 * t)), 1.0);
    gl_Position = vec4((gl_VertexID % 2 == 0) ? -1.0 : 1.0, t * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Copies the interpolated colour. The gradient curve is evaluated only at band edges and is linear
// between them, so the band count decides how closely it follows the per-pixel curve in LIT_FS.
// The strip needs 2 * (uBands + 1) vertices to reach the top of the screen, 18 for 8 bands. It
// lies at depth 1, so against a depth buffer cleared to 1 it needs a less-or-equal test; a strict
// less would drop it.
const char* const BACKDROP_FS = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Inverted hull: back faces pushed out along the smoothed normal by a fixed number of pixels.
const char* const OUTLINE_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec3 aSmooth;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uPixelToClip;
void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPos, 1.0));
    vec4 cn = uViewProj * vec4(mat3(uModel) * aSmooth, 0.0);
    vec2 d = cn.xy;
    float l = length(d);
    if (l > 1e-6) d /= l;
    clip.xy += d * uPixelToClip * clip.w;
    gl_Position = clip;
}
)";

// Takes nothing from the vertex stage, so it links with OUTLINE_VS, which declares no outputs.
const char* const FLAT_FS = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

// Applies no model matrix: corners must arrive in world space, already turned towards the camera.
// The third uv component carries the softness to BILLBOARD_FS, which fades by distance from the uv
// centre. With softness 0.5, uv (0.875, 0.5) lies at distance 0.75 and gets half the alpha, while
// the quad's corners lie beyond 1 and are discarded.
const char* const BILLBOARD_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Round with a soft rim for sprites and particles; lines pass the centre uv and stay solid.
const char* const BILLBOARD_FS = R"(
in vec3 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vUv.xy * 2.0 - 1.0);
    float soft = max(vUv.z, 0.02);
    float a = 1.0 - smoothstep(1.0 - soft, 1.0, d);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Maps pixels to clip space: on an 800 by 600 screen, (400, 150) becomes (0, -0.5). The y axis is
// not flipped, so pixel row 0 is the bottom edge of clip space. uScreen must not be zero in either
// component.
const char* const UI_VS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A one-channel texture samples as (r, 0, 0, 1), which would show glyphs as solid red boxes, so
// uAlphaOnly swaps in white with red as alpha. Coverage 0.5 under a colour of (1, 0, 0, 0.8) gives
// (1, 0, 0, 0.4). The colour is not multiplied by alpha, so blending has to do that.
const char* const UI_FS = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaOnly; // 1: a one-channel glyph page, its red is the coverage of white
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = mix(t, vec4(1.0, 1.0, 1.0, t.r), uAlphaOnly) * vColor;
}
)";

} // namespace platform::glsl

// GLSL bodies of the renderer's programs (after the #version header GlProgram adds).
// Attribute locations: meshes 0 position, 1 normal, 2 smoothed normal (outline hulls);
// billboards and lines 0 position, 1 uv + softness, 2 colour; UI 0 pixel position, 1 uv, 2 colour.
#pragma once

namespace platform::glsl {

extern const char* const LIT_VS;
extern const char* const LIT_FS;
extern const char* const SHADOW_VS;
extern const char* const SHADOW_FS;
extern const char* const BACKDROP_VS;
extern const char* const BACKDROP_FS;
extern const char* const OUTLINE_VS;
extern const char* const FLAT_FS;
extern const char* const BILLBOARD_VS;
extern const char* const BILLBOARD_FS;
extern const char* const UI_VS;
extern const char* const UI_FS;

} // namespace platform::glsl

/* The stb implementations the desktop takes from Debian's libstb, built into the web build. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_PERLIN_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#include <stb_perlin.h>
/* The sounds ship as Ogg Vorbis; the decoder takes memory, never a FILE. */
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

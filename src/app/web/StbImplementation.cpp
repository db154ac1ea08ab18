// The browser build compiles stb's PNG writer and font rasteriser itself: Debian ships them as a
// library for the desktop only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>

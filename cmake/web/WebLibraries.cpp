// The WebAssembly build's own copies of what Debian ships as shared libraries: toml++'s and
// stb's implementations, compiled once here from Debian's headers.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

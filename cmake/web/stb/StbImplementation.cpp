// The bodies of the stb image reader and writer for the page; the desktop links Debian's libstb,
// which holds the same, built from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

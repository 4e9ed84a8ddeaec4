// Writes the game's icon at one pixel size: icon_png ICON.svg SIZE OUT.png
// The desktop wants PNGs at fixed sizes beside the SVG; this draws them from the one SVG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::puts("usage: icon_png ICON.svg SIZE OUT.png   draws the SVG at SIZE x SIZE pixels into a PNG");
        return 0;
    }
    if (argc != 4) {
        std::fputs("usage: icon_png ICON.svg SIZE OUT.png\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 4096) {
        std::fprintf(stderr, "icon_png: size %s is not between 8 and 4096\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "icon_png: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!icon) {
        std::fprintf(stderr, "icon_png: cannot draw %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int rc = IMG_SavePNG(icon, argv[3]);
    SDL_FreeSurface(icon);
    if (rc != 0) {
        std::fprintf(stderr, "icon_png: cannot write %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}

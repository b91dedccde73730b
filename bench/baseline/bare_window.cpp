// The window baselines of the bare stack, in plain SDL, as the game opens its window (540 x 960,
// a GL renderer where there is one):
//   bare_window present CLOCK_FILE   a window, a renderer and one present; writes the steady
//                                    clock at the present to CLOCK_FILE and quits
//   bare_window pages PAGE...        the same window holding the atlas pages as textures (each
//                                    decoded picture freed once uploaded), drawn and presented
//                                    once: the resident memory a window of these pages needs
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s present CLOCK_FILE | pages PAGE...\n", argv[0]);
        return 2;
    }
    const bool pages = std::strcmp(argv[1], "pages") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); // as the game sets them
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, 1080, 1920);
    std::vector<SDL_Texture*> textures;
    if (pages) {
        IMG_Init(IMG_INIT_WEBP | IMG_INIT_PNG);
        for (int i = 2; i < argc; ++i) {
            SDL_Surface* picture = IMG_Load(argv[i]);
            if (!picture) {
                std::fprintf(stderr, "%s: %s\n", argv[i], IMG_GetError());
                return 1;
            }
            textures.push_back(SDL_CreateTextureFromSurface(renderer, picture));
            SDL_FreeSurface(picture);
        }
    }
    SDL_SetRenderDrawColor(renderer, 30, 24, 48, 255);
    SDL_RenderClear(renderer);
    for (SDL_Texture* t : textures)
        SDL_RenderCopy(renderer, t, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    if (!pages && argc > 2) {
        const double at =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (FILE* f = std::fopen(argv[2], "w")) {
            std::fprintf(f, "%.6f\n", at);
            std::fclose(f);
        }
    }
    for (SDL_Texture* t : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

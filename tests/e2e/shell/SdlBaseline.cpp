// SdlBaseline: what a lean SDL2 program spends on the show, as the second yardstick of
// measure-cpu.sh. A software-surface window of the show's size; the panel picture is blitted
// once; each band steps on its own period, 20 ms and 40 ms, and per step copies its strip of
// the picture and its pre-drawn line images over it and updates its rectangle alone. Music
// as the show plays it: SDL_mixer looping _.mp3 from the current folder.
//
// usage: e2e_sdl_baseline PICTURE.bmp LOWER.lines TOP.lines

#include "BaselineMusic.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr Uint32 kKey = 0xFF00FF;

// A line list holds one quoted string per line.
std::vector<std::string> ReadLines(const char* Path)
{
    std::vector<std::string> lines;
    std::ifstream in(Path);
    for (std::string line; std::getline(in, line);) {
        if (line.size() >= 2 && line.front() == '\'' && line.back() == '\'')
            line = line.substr(1, line.size() - 2);
        lines.push_back(line);
    }
    return lines;
}

// A line's image as the show caches it: three copies (shadow, light, face) of a glyph-sized
// mark per character, transparent elsewhere. Drawing real glyphs needs a font library; what
// is measured is the copying per step, which depends on the image's size, not its look.
Surface DrawLine(const std::string& Text, int LineHeight)
{
    constexpr int kAdvance = 7;
    const int width = std::max<int>(1, int(Text.size()) * kAdvance + 4);
    Surface image(SDL_CreateRGBSurfaceWithFormat(0, width, LineHeight, 32, SDL_PIXELFORMAT_RGB888));
    SDL_FillRect(image.get(), nullptr, kKey);
    const Uint32 colours[] = {0x808080, 0xFFFFFF, 0xFFFF00};
    for (int copy = 0; copy < 3; ++copy)
        for (size_t i = 0; i < Text.size(); ++i) {
            if (Text[i] == ' ')
                continue;
            SDL_Rect mark {int(i) * kAdvance + copy, 2 + copy, kAdvance - 2, LineHeight - 6};
            SDL_FillRect(image.get(), &mark, colours[copy]);
        }
    SDL_SetColorKey(image.get(), SDL_TRUE, kKey);
    return image;
}

class Band {
public:
    Band(SDL_Rect Area, const char* LinesPath, int LineHeight, int Steps, Uint32 IntervalMs)
        : FArea(Area), FLineHeight(LineHeight), FSteps(Steps), FInterval(IntervalMs)
    {
        for (const std::string& text : ReadLines(LinesPath))
            FLines.push_back(DrawLine(text, LineHeight));
        FTextHeight = int(FLines.size()) * LineHeight;
    }

    Uint32 Interval() const { return FInterval; }

    // Draws the next step into the band's rectangle on the screen, which lies at Offset from
    // the picture's corner; returns that rectangle.
    SDL_Rect Step(SDL_Surface* Picture, SDL_Surface* Screen, SDL_Point Offset)
    {
        FStep = FStep >= FSteps ? 0 : FStep + 1;
        SDL_Rect onScreen {FArea.x + Offset.x, FArea.y + Offset.y, FArea.w, FArea.h};
        SDL_Rect at = onScreen;
        SDL_BlitSurface(Picture, &FArea, Screen, &at);
        const int top = FArea.h - int(long(FStep) * (FArea.h + FTextHeight) / FSteps);
        SDL_SetClipRect(Screen, &onScreen);
        for (size_t i = 0; i < FLines.size(); ++i) {
            const int y = top + int(i) * FLineHeight;
            if (y + FLineHeight <= 0 || y >= FArea.h)
                continue;
            at = {onScreen.x, onScreen.y + y, 0, 0};
            SDL_BlitSurface(FLines[i].get(), nullptr, Screen, &at);
        }
        SDL_SetClipRect(Screen, nullptr);
        return onScreen;
    }

private:
    SDL_Rect FArea;
    int FLineHeight;
    int FSteps;
    Uint32 FInterval;
    int FTextHeight = 0;
    int FStep = 0;
    std::vector<Surface> FLines;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PICTURE.bmp LOWER.lines TOP.lines\n", argv[0]);
        return 2;
    }
    // The window's surface in the program's memory, put on the screen by the X server; by
    // default SDL would back it with a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("SDL baseline", 173, 211, 762, 222, 0);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    Surface loaded(SDL_LoadBMP(argv[1]));
    if (!screen || !loaded) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    Surface picture(SDL_ConvertSurface(loaded.get(), screen->format, 0));
    loaded.reset();
    BaselineMusic music;

    // The window's colour, the panel picture at the panel's place, once.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 64, 0, 0));
    SDL_Rect panel {6, 2, picture->w, picture->h};
    SDL_BlitSurface(picture.get(), nullptr, screen, &panel);
    SDL_UpdateWindowSurface(window);

    // The bands' rectangles in the picture's coordinates, where their strips lie.
    Band bands[] = {
        Band({262, 132, 475, 49}, argv[2], 17, 6000, 20),
        Band({332, 18, 399, 25}, argv[3], 19, 1000, 40),
    };

    Uint64 due[2];
    const Uint64 start = SDL_GetTicks64();
    for (int i = 0; i < 2; ++i)
        due[i] = start + bands[i].Interval();
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        const Uint64 next = std::min(due[0], due[1]);
        SDL_Event event;
        if (now < next) {
            if (SDL_WaitEventTimeout(&event, int(next - now)) && event.type == SDL_QUIT)
                break;
            continue;
        }
        SDL_Rect changed[2];
        int count = 0;
        for (int i = 0; i < 2; ++i) {
            if (now < due[i])
                continue;
            changed[count++] = bands[i].Step(picture.get(), screen, {panel.x, panel.y});
            // Missed periods merge into this one step.
            const Uint32 period = bands[i].Interval();
            due[i] += period;
            if (due[i] <= now)
                due[i] = now + period - (now - due[i]) % period;
        }
        SDL_UpdateWindowSurfaceRects(window, changed, count);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

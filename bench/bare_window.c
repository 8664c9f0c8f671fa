/* The bare SDL2 window the bench compares with: a window surface, one
   thread, waiting for events. A left press repaints it, and so does a motion
   while the left button is held (a drag), in a shade of the pointer's column;
   a right press quits. */
#include <SDL.h>

int main(int argc, char** argv) {
  (void)argc, (void)argv;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 600, 0);
  if (!window) return 1;
  Uint8 shade = 0;
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT || (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_RIGHT)) break;
    int dragged = event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK) != 0;
    if (event.type == SDL_MOUSEBUTTONDOWN) shade = (Uint8)(shade + 40);
    if (dragged) shade = (Uint8)event.motion.x;
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_WINDOWEVENT || dragged) {
      SDL_Surface* surface = SDL_GetWindowSurface(window);
      SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, shade, shade, shade));
      SDL_UpdateWindowSurface(window);
    }
  }
  SDL_Quit();
  return 0;
}

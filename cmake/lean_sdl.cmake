# SDL2 for the window, built from Debian's own source (tools/debian-source
# libsdl2) with only what the window uses: the X11 and Wayland video drivers,
# their libraries loaded when the driver starts. Debian's libSDL2 links 50
# libraries (PulseAudio, ALSA, libsndfile and its codecs, libgcrypt, systemd,
# ...) that the loader maps at every start of the editor, which plays no sound.
# Left out beside audio: joysticks, haptics, sensors, power, desktop OpenGL,
# Vulkan, KMS/DRM, D-Bus (SDL_Init loaded libdbus and seven more and called
# both buses; keys go through Xlib's own input method and the code page's
# compose table even where XMODIFIERS names IBus or Fcitx), and the X
# extensions for things the window never asks (XInput2's touch and relative
# motion, XFixes' pointer barriers, Xcursor's themed cursors, the screen
# saver's, shaped windows, Xdbe). The renderers and OpenGL ES stay: a Wayland
# window's surface is a streamed texture. SDL's configure and build run beside
# ours, in the same pool of jobs; the C library's answers to its checks are
# given (lean_sdl_checks.cmake), which takes its configure from 26 s on one
# core to 9.
#
# Makes SDL2::SDL2 as find_package(SDL2) would, from the source in
# GLYFO_SDL_SOURCE.
include(ExternalProject)
set(lean_sdl_prefix ${CMAKE_BINARY_DIR}/lean-sdl)
set(lean_sdl_off AUDIO JOYSTICK HAPTIC HIDAPI SENSOR POWER OPENGL VULKAN KMSDRM RPI VIVANTE
    OFFSCREEN DIRECTFB X11_XCURSOR X11_XDBE X11_XINPUT X11_XFIXES X11_XSCRNSAVER X11_XSHAPE
    ALSA JACK ESD PIPEWIRE PULSEAUDIO ARTS NAS SNDIO OSS LIBSAMPLERATE DISKAUDIO DUMMYAUDIO
    DBUS IBUS TEST SHARED CCACHE)
set(lean_sdl_options)
foreach(part IN LISTS lean_sdl_off)
  list(APPEND lean_sdl_options -DSDL_${part}=OFF)
endforeach()
ExternalProject_Add(lean_sdl
  SOURCE_DIR ${GLYFO_SDL_SOURCE}
  PREFIX ${lean_sdl_prefix}
  INSTALL_DIR ${lean_sdl_prefix}/install
  CMAKE_ARGS -C ${CMAKE_CURRENT_LIST_DIR}/lean_sdl_checks.cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR> -DCMAKE_INSTALL_LIBDIR=lib
             -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON
             -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON ${lean_sdl_options}
             # Not our code: its warnings are SDL's to mend.
             -DCMAKE_C_FLAGS=-w
  # Into the build tree whatever DESTDIR says: cpack and a staged install of
  # Glyfo build first, and a step of SDL's run then must not land in the package.
  INSTALL_COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install <BINARY_DIR>
  BUILD_BYPRODUCTS <INSTALL_DIR>/lib/libSDL2.a
  UPDATE_COMMAND ""
  LOG_CONFIGURE ON
  LOG_BUILD ON
  LOG_INSTALL ON
  LOG_OUTPUT_ON_FAILURE ON)
file(MAKE_DIRECTORY ${lean_sdl_prefix}/install/include/SDL2)
add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES
  IMPORTED_LOCATION ${lean_sdl_prefix}/install/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES ${lean_sdl_prefix}/install/include/SDL2
  INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS};m;rt")
add_dependencies(SDL2::SDL2 lean_sdl)

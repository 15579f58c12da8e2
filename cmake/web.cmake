# The browser build (Emscripten). scripts/web-build.sh configures it with
# the prefix of scripts/web-deps.sh in CMAKE_PREFIX_PATH: SDL2 and its
# image, mixer and ttf libraries, FreeType, Box2D and Recast built for the
# browser. The header-only libraries come from Debian's headers, copied
# aside so that no other header of the host reaches the compiler.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir nlohmann CLI fmt)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} missing: scripts/web-build.sh installs the Debian packages")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${host_headers})
endforeach()
add_library(web_host_headers INTERFACE)
target_include_directories(web_host_headers SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json ALIAS web_host_headers)
add_library(CLI11::CLI11 ALIAS web_host_headers)
add_library(web_fmt INTERFACE)
target_link_libraries(web_fmt INTERFACE web_host_headers)
target_compile_definitions(web_fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS web_fmt)

find_package(box2d REQUIRED)
find_path(SDL2_INCLUDE_DIR SDL.h PATH_SUFFIXES SDL2 REQUIRED)
add_library(web_sdl2 INTERFACE)
target_include_directories(web_sdl2 SYSTEM INTERFACE ${SDL2_INCLUDE_DIR})
foreach(lib SDL2_ttf freetype SDL2_mixer SDL2_image SDL2)
  find_library(${lib}_LIB ${lib} REQUIRED)
  target_link_libraries(web_sdl2 INTERFACE ${${lib}_LIB})
endforeach()
add_library(PkgConfig::SDL2 ALIAS web_sdl2)

# The game's loop waits for the browser's next frame inside the loop
# (Asyncify); only the functions on the stack at that wait are rewritten.
set(ST_WEB_ASYNC_FUNCTIONS "['main','app::*','engine::FramePacer::*','dynCall_*']")

# Emscripten 3.1.6's libc++ has no <coroutine>; web/include/coroutine maps
# the experimental one, which clang 14 accepts with a deprecation warning.
include_directories(SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

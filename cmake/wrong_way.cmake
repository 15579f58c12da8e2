# The order as the compiler holds it. Each case is one source, compiled
# against one real library of the order by a test: the include line must be
# refused with the header named (or, for the first case, compile). The
# sources are built only by their tests, one at a time: under a second each.
# A case: name | library | include line | what the compiler says.
set(wrong_way_cases
  "ALowerModuleCompiles|engine_render|#include \"engine/core/world.h\"|"
  "TheCoreIncludesData|engine_core|#include \"engine/data/registry.h\"|engine/data/registry.h"
  "PhysicsIncludesAudioOnItsLevel|engine_physics|#include \"engine/audio/audio_source.h\"|engine/audio/audio_source.h"
  "TheEngineIncludesGameCode|engine_presentation|#include \"units/health.h\"|units/health.h"
  "UnitsIncludeTheBattle|game_units|#include \"battle/battle_manager.h\"|battle/battle_manager.h"
  "CombatIncludesUnits|game_combat|#include \"units/health.h\"|units/health.h"
  "TheBattleIncludesTheExecutable|game_battle|#include \"app/options.h\"|app/options.h"
  "GameCodeIncludesSDL|game_battle|#include <SDL.h>|SDL.h"
  "GameCodeIncludesSDLByItsFolder|game_battle|#include <SDL2/SDL.h>|SDL belongs to engine/audio, engine/render, engine/presentation, app alone"
  "GameCodeIncludesBox2D|game_units|#include <box2d/b2_body.h>|Box2D belongs to engine/physics alone"
  "RenderIncludesDetour|engine_render|#include <DetourCrowd.h>|DetourCrowd.h"
  "TheExecutableIncludesBox2D|app|#include <box2d/box2d.h>|Box2D belongs to engine/physics alone")

foreach(case ${wrong_way_cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 library)
  list(GET fields 2 line)
  list(LENGTH fields count)
  set(said "")
  if(count GREATER 3)
    list(GET fields 3 said)
  endif()
  set(source ${CMAKE_BINARY_DIR}/wrong-way/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${line}\nint wrongWay${name}();\n" @ONLY)
  add_library(wrong_way_${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(wrong_way_${name} PRIVATE ${library})
  # Whatever a library's own files see, but for the fences, which are its own.
  get_target_property(fences ${library} INCLUDE_DIRECTORIES)
  list(FILTER fences INCLUDE REGEX "/fence_")
  target_include_directories(wrong_way_${name} BEFORE PRIVATE ${fences})
  add_test(NAME IncludeOrder.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target wrong_way_${name})
  # One build at a time in the build folder.
  set_tests_properties(IncludeOrder.${name} PROPERTIES RESOURCE_LOCK build_folder)
  string(REPLACE "." "\\." said "${said}")
  if(said MATCHES " belongs to ")
    # A fence's #error, which quotes the header and its owners.
    set_tests_properties(IncludeOrder.${name} PROPERTIES PASS_REGULAR_EXPRESSION "#error \"<[^>]*>: ${said}")
  elseif(said)
    # gcc: "x.h: No such file", clang: "'x.h' file not found".
    set_tests_properties(IncludeOrder.${name} PROPERTIES
                         PASS_REGULAR_EXPRESSION "${said}'?(: No such file| file not found)")
  endif()
endforeach()

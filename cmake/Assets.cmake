# Build-time assets: the object icons named by content/icons.txt, extracted from the
# Fluent Emoji Flat npm package into <build>/icons/. Without node or the package the build stops
# with a message saying how to install them.
include(${CMAKE_CURRENT_LIST_DIR}/IconPackage.cmake)
find_program(NW_NODE NAMES node nodejs)
set(NW_ICON_LIST ${CMAKE_SOURCE_DIR}/content/icons.txt)
set(NW_ICON_SCRIPT ${CMAKE_SOURCE_DIR}/tools/icons/extract.js)
set(NW_ICON_STAMP ${CMAKE_BINARY_DIR}/icons/.stamp)
set(NW_ICON_SET ${CMAKE_SOURCE_DIR}/tools/icons/node_modules/@iconify-json/fluent-emoji-flat/icons.json)
nw_require_icon_package("${NW_NODE}" "${NW_ICON_SET}")

add_custom_command(
  OUTPUT ${NW_ICON_STAMP}
  COMMAND ${NW_NODE} ${NW_ICON_SCRIPT} ${NW_ICON_LIST} ${CMAKE_BINARY_DIR}/icons ${NW_ICON_STAMP}
  DEPENDS ${NW_ICON_LIST} ${NW_ICON_SCRIPT} ${NW_ICON_SET}
  COMMENT "Extracting object icons"
  VERBATIM)
add_custom_target(nw_icons ALL DEPENDS ${NW_ICON_STAMP})

# The Japanese phrase model of the npm package budoux, written by node as a C++ table that the
# engine's text layout compiles in (text/Phrases.cpp): lines break between phrases.
set(NW_PHRASE_SCRIPT ${CMAKE_SOURCE_DIR}/tools/linebreak/phrases.js)
set(NW_PHRASE_PACKAGE ${CMAKE_SOURCE_DIR}/tools/linebreak/node_modules/budoux/package.json)
set(NW_PHRASE_TABLE ${CMAKE_BINARY_DIR}/generated/budoux_ja.inc)
if(NOT EXISTS ${NW_PHRASE_PACKAGE})
  message(FATAL_ERROR "the npm package budoux is not installed (no ${NW_PHRASE_PACKAGE}): the "
                      "Japanese line breaks come from its model. Run scripts/install-deps.sh, or "
                      "npm install in tools/linebreak.")
endif()
add_custom_command(
  OUTPUT ${NW_PHRASE_TABLE}
  COMMAND ${NW_NODE} ${NW_PHRASE_SCRIPT} ${NW_PHRASE_TABLE}
  DEPENDS ${NW_PHRASE_SCRIPT} ${NW_PHRASE_PACKAGE}
  COMMENT "Writing the Japanese phrase model"
  VERBATIM)
add_custom_target(nw_phrases DEPENDS ${NW_PHRASE_TABLE})
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/text/Phrases.cpp PROPERTIES
                            INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/generated
                            OBJECT_DEPENDS ${NW_PHRASE_TABLE})

# The test and bench targets are defined after this file is included.
function(nw_assets_attach)
  foreach(t nookwell nookwell_tests nookwell_bench)
    if(TARGET ${t})
      add_dependencies(${t} nw_icons)
      if(TARGET nw_sound)
        add_dependencies(${t} nw_sound)
      endif()
    endif()
  endforeach()
  add_dependencies(nw_engine nw_phrases)
endfunction()
cmake_language(DEFER CALL nw_assets_attach)

# The game looks for the icons and the rendered sounds in this build tree.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/services/BuildFolders.cpp
                            PROPERTIES COMPILE_DEFINITIONS NW_BUILD_DIR="${CMAKE_BINARY_DIR}")

# The browser build synthesises each clip when it is first played, which keeps its download small.
if(EMSCRIPTEN)
  return()
endif()

# Sound: every clip of content/sound rendered into <build>/sound/ by the game's own synthesiser,
# so the game streams music from disk and never synthesises while it runs. The renderer is built
# optimised and without sanitizers in every build type: it renders everything in about a second.
add_executable(nookwell_sound ${CMAKE_SOURCE_DIR}/tools/sound/render.cpp
                              ${CMAKE_SOURCE_DIR}/src/platform/audio/Synth.cpp)
target_include_directories(nookwell_sound PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(nookwell_sound PRIVATE yaml-cpp)
target_compile_options(nookwell_sound PRIVATE -O2 -fno-sanitize=all)
target_link_options(nookwell_sound PRIVATE -fno-sanitize=all)
file(GLOB_RECURSE NW_SOUND_DEFS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/sound/*.yaml)
set(NW_SOUND_STAMP ${CMAKE_BINARY_DIR}/sound/.stamp)
add_custom_command(
  OUTPUT ${NW_SOUND_STAMP}
  COMMAND nookwell_sound ${CMAKE_SOURCE_DIR}/content/sound ${CMAKE_BINARY_DIR}/sound ${NW_SOUND_STAMP}
  DEPENDS nookwell_sound ${NW_SOUND_DEFS}
  COMMENT "Rendering the game's sound"
  VERBATIM)
add_custom_target(nw_sound ALL DEPENDS ${NW_SOUND_STAMP})

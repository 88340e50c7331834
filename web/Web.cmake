# The browser build (web/build.sh, with Debian's emscripten): the libraries built for the browser
# by web/libs.sh under NW_WEB_PREFIX, and the browser's forms of the engine services that have
# one of their own (src/platform/web) in place of the desktop's.
set(NW_WEB_PREFIX "" CACHE PATH "where web/libs.sh installed the libraries built for the browser")
if(NOT NW_WEB_PREFIX)
  message(FATAL_ERROR "NW_WEB_PREFIX is not set: build the browser version with web/build.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${NW_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${NW_WEB_PREFIX})

# libc++ of this emscripten has coroutines under std::experimental only; web/include names them
# in std as <coroutine> does.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include ${NW_WEB_PREFIX}/include
                    ${NW_WEB_PREFIX}/include/SDL2)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(NW_LINK_LIBS
    ${NW_WEB_PREFIX}/lib/libSDL2_ttf.a ${NW_WEB_PREFIX}/lib/libharfbuzz.a
    ${NW_WEB_PREFIX}/lib/libfreetype.a ${NW_WEB_PREFIX}/lib/libSDL2_image.a
    ${NW_WEB_PREFIX}/lib/libSDL2_mixer.a ${NW_WEB_PREFIX}/lib/libSDL2.a
    ${NW_WEB_PREFIX}/lib/libyaml-cpp.a ${NW_WEB_PREFIX}/lib/libsqlite3.a)

# The desktop's transport (libcurl on a thread) gives way to the browser's fetch.
set(NW_LAYER_SKIP_engine platform/services/Http.cpp)

# The game is linked as nookwell.js + nookwell.wasm; web/build.sh packs the content and the page.
function(nw_web_link)
  set(exports _main _nw_web_locate _nw_web_saved _nw_web_time _nw_web_render_stats)
  # SDL calls the JavaScript functions of web/sdl-js-functions.json: they must be in the program.
  list(JOIN exports "," exported)
  target_link_options(
    nookwell PRIVATE -sFETCH=1 -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sFORCE_FILESYSTEM=1 -sEXPORTED_FUNCTIONS=${exported}
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-js-functions.json --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
  set_property(TARGET nookwell APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
endfunction()
cmake_language(DEFER CALL nw_web_link)

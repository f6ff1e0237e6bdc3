# The game for the browser, built with emscripten (scripts/web): the SDL backend over the
# browser's canvas, WebGL and audio, and the page glue of src/platform/web. The content is
# packed beside it by scripts/web (web/pack.py), for the page to fetch. SDL2, SDL2_mixer and
# zlib come from the prefix (scripts/web-deps builds them); TAMSOVAR_HOST_INCLUDE holds only
# Debian's header-only fmt and fast_float, which stand in for the floating-point to_chars
# this libc++ lacks. Every byte is downloaded by every player, but the start on a slow phone
# is the game's own code too: it is compiled for speed (-O2 rather than -Os: about 200 ms less
# from the runtime to the first frame at a quarter of a desktop's speed, for 37 KB more with
# brotli), and linked for size.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(ZLIB REQUIRED)  # save codes are compressed

# The desktop's display loop paces with sleeps; the browser's is its animation frames.
list(FILTER core_sources EXCLUDE REGEX "/src/platform/display_loop\\.cpp$")
add_library(tamsovar_core STATIC ${core_sources})
target_include_directories(tamsovar_core PUBLIC src)
target_include_directories(tamsovar_core SYSTEM PUBLIC ${TAMSOVAR_HOST_INCLUDE})
target_compile_definitions(tamsovar_core PUBLIC TAMSOVAR_ASSET_DIR="/assets" TAMSOVAR_VERSION="${PROJECT_VERSION}")
target_link_libraries(tamsovar_core PUBLIC ZLIB::ZLIB)
target_compile_options(tamsovar_core PUBLIC -O2)

file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS src/platform/sdl/*.cpp src/platform/web/*.cpp)
list(FILTER web_sources EXCLUDE REGEX "/src/platform/sdl/desktop_display\\.cpp$")  # the page has its own
add_executable(tamsovar src/main.cpp ${web_sources})
target_compile_definitions(tamsovar PRIVATE TAMSOVAR_NO_PNG=1)
target_link_libraries(tamsovar PRIVATE tamsovar_core SDL2::SDL2-static SDL2_mixer::SDL2_mixer-static)
set_target_properties(tamsovar PROPERTIES OUTPUT_NAME index SUFFIX .html)
set(web_dir ${CMAKE_SOURCE_DIR}/web)
target_link_options(tamsovar PRIVATE
  -Os -sMALLOC=emmalloc -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sMINIFY_HTML=0
  # SDL's renderer uses none of WebGL's extensions: enabling all ~35 of them with the context
  # cost a round trip to the GPU each (170 ms at start on a slow phone)
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  -sEXPORTED_RUNTIME_METHODS=@${web_dir}/runtime_methods.json
  -sEXPORTED_FUNCTIONS=@${web_dir}/exported_functions.json
  -lidbfs.js "SHELL:--shell-file ${web_dir}/shell.html")
set_property(TARGET tamsovar APPEND PROPERTY LINK_DEPENDS ${web_dir}/shell.html)
# For web/wasm_origins.py only: the functions keep their names (a larger file)
option(TAMSOVAR_WEB_NAMES "Keep function names in index.wasm" OFF)
if(TAMSOVAR_WEB_NAMES)
  target_link_options(tamsovar PRIVATE --profiling-funcs)
endif()

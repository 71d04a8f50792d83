# SPDX-License-Identifier: MIT
# The browser build's page: tarvanel.js and tarvanel.wasm from the game's code,
# tarvanel.data with the pictures, sounds, music, words, settings and font, and the page
# itself, all in one folder that any static web host can serve.
#   TARVANEL_WEB_LIBS      the libraries' prefix (scripts/web-libs)
#   TARVANEL_WEB_GAME_DIR  the game folder of a desktop build (pictures and sounds)
#   TARVANEL_WEB_SITE      where the page goes
set(TARVANEL_WEB_FONT /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
    CACHE FILEPATH "the bold face the game writes in")
set(TARVANEL_WEB_FONT_LICENCE /usr/share/doc/fonts-liberation2/copyright
    CACHE FILEPATH "the face's licence, packed beside it")
foreach(needed TARVANEL_WEB_LIBS TARVANEL_WEB_GAME_DIR TARVANEL_WEB_SITE)
  if(NOT ${needed})
    message(FATAL_ERROR "the browser build needs -D${needed}=... (scripts/web sets it)")
  endif()
endforeach()
foreach(file ${TARVANEL_WEB_GAME_DIR}/textures ${TARVANEL_WEB_GAME_DIR}/sounds
             ${TARVANEL_WEB_GAME_DIR}/music ${TARVANEL_WEB_GAME_DIR}/settings.cfg
             ${TARVANEL_WEB_FONT})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "the browser build packs ${file}, which is missing")
  endif()
endforeach()

set(web_dir ${CMAKE_SOURCE_DIR}/platform/web)
set_target_properties(tarvanel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARVANEL_WEB_SITE} SUFFIX ".js")
# One function for the browser benchmark: the computer's decision timed in the
# page (bench/decision_time.cpp); the game never calls it.
target_sources(tarvanel PRIVATE ${web_dir}/bench/decision_time.cpp)

# The packed file system, read-only for the game: its folder /game (the working
# directory) with both word tables under /game/lang, where the game picks the
# one of the player's language.
set(packed
    ${TARVANEL_WEB_GAME_DIR}/textures@/game/textures
    ${TARVANEL_WEB_GAME_DIR}/sounds@/game/sounds
    ${TARVANEL_WEB_GAME_DIR}/music@/game/music
    ${TARVANEL_WEB_GAME_DIR}/settings.cfg@/game/settings.cfg
    ${TARVANEL_WEB_FONT}@/game/fonts/LiberationSans-Bold.ttf
    ${TARVANEL_WEB_FONT_LICENCE}@/game/fonts/LICENSE
    ${CMAKE_SOURCE_DIR}/lang/en/local.ini@/game/lang/en/local.ini
    ${CMAKE_SOURCE_DIR}/lang/de/local.ini@/game/lang/de/local.ini)
set(preload "")
foreach(item ${packed})
  list(APPEND preload "SHELL:--preload-file ${item}")
endforeach()

target_link_options(
  tarvanel PRIVATE
  ${preload}
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  # Emscripten's own libraries, never its ports (they would download SDL).
  -sUSE_SDL=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString']"
  # SDL's audio resumes the browser's audio context on the first key press; the
  # names begin with $, which CMake cannot pass through to the shell, so they
  # come from a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_functions.txt
  # The minifier of Debian's Emscripten crashes on an HTML page.
  -sMINIFY_HTML=0)

# Pictures, sounds, music and words packed again when they change.
file(GLOB_RECURSE packed_files CONFIGURE_DEPENDS ${TARVANEL_WEB_GAME_DIR}/textures/*
     ${TARVANEL_WEB_GAME_DIR}/sounds/* ${TARVANEL_WEB_GAME_DIR}/music/*)
set_property(
  TARGET tarvanel
  APPEND
  PROPERTY LINK_DEPENDS ${web_dir}/library_functions.txt ${packed_files} ${TARVANEL_WEB_GAME_DIR}/settings.cfg
           ${CMAKE_SOURCE_DIR}/lang/en/local.ini ${CMAKE_SOURCE_DIR}/lang/de/local.ini)

# The page's own files, beside the code; the icons are the game's own picture.
set(page_files "")
foreach(pair "${web_dir}/page/index.html;index.html" "${web_dir}/page/tarvanel-page.js;tarvanel-page.js"
             "${web_dir}/page/manifest.webmanifest;manifest.webmanifest"
             "${TARVANEL_WEB_GAME_DIR}/icons/tarvanel-32.png;favicon.png")
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(
    OUTPUT ${TARVANEL_WEB_SITE}/${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TARVANEL_WEB_SITE}/${output}
    DEPENDS ${source}
    COMMENT "Copying ${output}"
    VERBATIM)
  list(APPEND page_files ${TARVANEL_WEB_SITE}/${output})
endforeach()

# The icons of an installed page: the game's icon at 192 and 512 pixels, and a
# maskable one with the icon inside the safe circle that home screens keep.
find_program(TARVANEL_RSVG_CONVERT rsvg-convert REQUIRED NO_CMAKE_FIND_ROOT_PATH)
foreach(icon "icon.svg;192;icon-192.png" "icon.svg;512;icon-512.png" "icon-maskable.svg;512;icon-maskable-512.png")
  list(GET icon 0 svg)
  list(GET icon 1 size)
  list(GET icon 2 output)
  add_custom_command(
    OUTPUT ${TARVANEL_WEB_SITE}/${output}
    COMMAND ${TARVANEL_RSVG_CONVERT} -f png -w ${size} -h ${size} -o ${TARVANEL_WEB_SITE}/${output}
            ${CMAKE_SOURCE_DIR}/art/${svg}
    DEPENDS ${CMAKE_SOURCE_DIR}/art/${svg} ${CMAKE_SOURCE_DIR}/art/icon.svg
    COMMENT "Drawing ${output}"
    VERBATIM)
  list(APPEND page_files ${TARVANEL_WEB_SITE}/${output})
endforeach()
add_custom_target(tarvanel_page ALL DEPENDS ${page_files})

# The service worker, written after everything else: it lists every file of the
# page and is named after their contents, so each build has a cache of its own.
set(offline_files tarvanel.js tarvanel.wasm tarvanel.data)
foreach(file ${page_files})
  get_filename_component(name ${file} NAME)
  list(APPEND offline_files ${name})
endforeach()
add_custom_target(
  tarvanel_offline ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${TARVANEL_WEB_SITE} "-DFILES=${offline_files}"
          -DTEMPLATE=${web_dir}/page/service-worker.js -P ${web_dir}/offline.cmake
  COMMENT "Listing the page's files for offline play"
  VERBATIM)
add_dependencies(tarvanel_offline tarvanel tarvanel_page)

# SPDX-License-Identifier: MIT
# The Windows game (included by the top CMakeLists.txt after the tarvanel
# target): a GUI program, static, importing only Windows' own DLLs, with its
# entry (entry.cpp), icons, manifest and version information, beside a game
# folder whose pictures, sounds and words come from a desktop build
# (TARVANEL_WINDOWS_GAME_DIR; scripts/windows builds one first), with the font
# and its licence.
enable_language(RC)
set(TARVANEL_WINDOWS_FONT /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
    CACHE FILEPATH "the bold face shipped beside the game")
set(TARVANEL_WINDOWS_FONT_LICENCE /usr/share/doc/fonts-liberation2/copyright
    CACHE FILEPATH "the face's licence, shipped beside it")
set(windows_dir ${CMAKE_SOURCE_DIR}/platform/windows)
set(windows_out ${CMAKE_BINARY_DIR}/windows)
file(MAKE_DIRECTORY ${windows_out})

# The icons, packed from the desktop build's pictures: 107 with every size, 108
# with the small ones.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(icon_dir ${TARVANEL_WINDOWS_GAME_DIR}/icons)
set(TARVANEL_ICON_LARGE ${windows_out}/tarvanel.ico)
set(TARVANEL_ICON_SMALL ${windows_out}/tarvanel-small.ico)
set(large_pictures ${icon_dir}/tarvanel-256.png ${icon_dir}/tarvanel-128.png
    ${icon_dir}/tarvanel-48.png ${icon_dir}/tarvanel-32.png ${icon_dir}/tarvanel-16.png)
set(small_pictures ${icon_dir}/tarvanel-32.png ${icon_dir}/tarvanel-16.png)
add_custom_command(OUTPUT ${TARVANEL_ICON_LARGE} ${TARVANEL_ICON_SMALL}
  COMMAND Python3::Interpreter ${windows_dir}/make_icon.py ${TARVANEL_ICON_LARGE} ${large_pictures}
  COMMAND Python3::Interpreter ${windows_dir}/make_icon.py ${TARVANEL_ICON_SMALL} ${small_pictures}
  DEPENDS ${windows_dir}/make_icon.py ${large_pictures}
  COMMENT "Packing the Windows icons" VERBATIM)

set(TARVANEL_FILE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
string(REPLACE "." "," TARVANEL_FILE_VERSION_COMMAS ${TARVANEL_FILE_VERSION})
set(TARVANEL_MANIFEST ${windows_out}/tarvanel.manifest)
configure_file(${windows_dir}/tarvanel.manifest ${TARVANEL_MANIFEST} @ONLY)
configure_file(${windows_dir}/tarvanel.rc.in ${windows_out}/tarvanel.rc @ONLY)
set_source_files_properties(${windows_out}/tarvanel.rc PROPERTIES
  OBJECT_DEPENDS "${TARVANEL_ICON_LARGE};${TARVANEL_ICON_SMALL};${TARVANEL_MANIFEST}")

# The game's main becomes TarvanelMain, which entry.cpp calls from WinMain.
set_source_files_properties(${CMAKE_SOURCE_DIR}/shell/main/main.cpp PROPERTIES
  COMPILE_DEFINITIONS main=TarvanelMain)
target_sources(tarvanel PRIVATE ${windows_dir}/entry.cpp ${windows_out}/tarvanel.rc)
# Stripped, and without a link time in its header, so a build is the same bytes.
target_link_options(tarvanel PRIVATE -mwindows -static -s -Wl,--no-insert-timestamp)
set_target_properties(tarvanel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARVANEL_GAME_DIR})

# The game folder: the desktop build's data, both word tables and the font.
set(game_files "")
foreach(folder textures sounds music icons)
  file(GLOB files CONFIGURE_DEPENDS ${TARVANEL_WINDOWS_GAME_DIR}/${folder}/*)
  foreach(source ${files})
    get_filename_component(name ${source} NAME)
    list(APPEND game_copies "${source}|${folder}/${name}")
  endforeach()
endforeach()
list(APPEND game_copies "${TARVANEL_WINDOWS_GAME_DIR}/local.ini|local.ini"
     "${TARVANEL_WINDOWS_GAME_DIR}/settings.cfg|settings.cfg"
     "${CMAKE_SOURCE_DIR}/lang/en/local.ini|lang/en/local.ini"
     "${CMAKE_SOURCE_DIR}/lang/de/local.ini|lang/de/local.ini"
     "${TARVANEL_WINDOWS_FONT}|fonts/LiberationSans-Bold.ttf"
     "${TARVANEL_WINDOWS_FONT_LICENCE}|fonts/LICENSE"
     "${CMAKE_SOURCE_DIR}/LICENSE|LICENSE")
foreach(pair ${game_copies})
  string(REPLACE "|" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${TARVANEL_GAME_DIR}/${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TARVANEL_GAME_DIR}/${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND game_files ${TARVANEL_GAME_DIR}/${output})
endforeach()
add_custom_target(tarvanel_assets ALL DEPENDS ${game_files})

# The one list of what the game folder holds, which the packages take by name:
# the zip packs these files, the installer installs them and the uninstaller
# removes exactly these, then their folders only if empty (deepest first, as a
# child's name sorts after its parent's), so an install folder shared with
# other programs keeps their files. A file added above reaches all three.
set(game_names tarvanel.exe)
set(game_folders "")
foreach(pair ${game_copies})
  string(REGEX REPLACE "^.*[|]" "" name ${pair})
  list(APPEND game_names ${name})
  get_filename_component(folder ${name} DIRECTORY)
  while(folder)
    list(APPEND game_folders ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
endforeach()
list(SORT game_names)
list(REMOVE_DUPLICATES game_folders)
list(SORT game_folders ORDER DESCENDING)
string(REPLACE ";" "\n" game_list "${game_names}")
set(TARVANEL_GAME_LIST ${windows_out}/game_files.txt)
file(GENERATE OUTPUT ${TARVANEL_GAME_LIST} CONTENT "${game_list}\n")
set(install_lines "")
set(remove_lines "")
set(out_folder "-")
foreach(name ${game_names})
  get_filename_component(folder ${name} DIRECTORY)
  string(REPLACE "/" "\\" windows_name "${name}")
  if(NOT "${folder}" STREQUAL "${out_folder}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(folder)
      string(APPEND install_lines "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
    else()
      string(APPEND install_lines "  SetOutPath \"$INSTDIR\"\n")
    endif()
    set(out_folder "${folder}")
  endif()
  string(APPEND install_lines "  File \"\${GAME_DIR}/${name}\"\n")
  string(APPEND remove_lines "  Delete \"$INSTDIR\\${windows_name}\"\n")
endforeach()
foreach(folder ${game_folders})
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND remove_lines "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
set(TARVANEL_GAME_NSIS_LIST ${windows_out}/game_files.nsh)
file(GENERATE OUTPUT ${TARVANEL_GAME_NSIS_LIST} CONTENT
"; The game folder's files, written by the build from its list (game.cmake).
!macro InstallGameFiles
${install_lines}!macroend
!macro RemoveGameFiles
${remove_lines}!macroend
")

# The packages (scripts/windows --package): the game folder as a zip to unpack
# and play, and an NSIS installer; both the same bytes for the same sources
# under SOURCE_DATE_EPOCH.
find_program(TARVANEL_MAKENSIS makensis)
set(package_name tarvanel-${PROJECT_VERSION})
set(windows_zip ${CMAKE_BINARY_DIR}/${package_name}-win64.zip)
set(windows_setup ${CMAKE_BINARY_DIR}/${package_name}-setup.exe)
add_custom_target(windows_packages
  COMMAND Python3::Interpreter ${windows_dir}/make_zip.py ${windows_zip} Tarvanel ${TARVANEL_GAME_DIR}
          ${TARVANEL_GAME_LIST}
  COMMAND ${TARVANEL_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DGAME_DIR=${TARVANEL_GAME_DIR}
          -DGAME_FILES=${TARVANEL_GAME_NSIS_LIST}
          -DICON=${TARVANEL_ICON_LARGE} -DOUT_FILE=${windows_setup} ${windows_dir}/installer.nsi
  DEPENDS tarvanel tarvanel_assets
  COMMENT "Packing ${package_name}-win64.zip and ${package_name}-setup.exe"
  VERBATIM)

# SPDX-License-Identifier: MIT
# The SDL layer for Windows (included by platform/CMakeLists.txt): the shared
# platform/sdl files with the Windows home in place of the desktop's, over the
# static libraries scripts/windows-libs builds into TARVANEL_WINDOWS_LIBS,
# linked by path so that nothing of the build machine's own is picked up.
list(REMOVE_ITEM sdl_sources ${CMAKE_CURRENT_SOURCE_DIR}/sdl/desktop_home.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/sdl/desktop_network.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/sdl/alsa_messages.cpp)
add_library(platform_sdl STATIC ${sdl_sources} ${CMAKE_CURRENT_SOURCE_DIR}/windows/windows_home.cpp
                                ${CMAKE_CURRENT_SOURCE_DIR}/windows/windows_network.cpp)
target_include_directories(platform_sdl SYSTEM PUBLIC ${TARVANEL_WINDOWS_LIBS}/include/SDL2
                                                      ${TARVANEL_WINDOWS_LIBS}/include)
set(windows_lib ${TARVANEL_WINDOWS_LIBS}/lib)
target_link_libraries(platform_sdl PUBLIC demo platform_system
  ${windows_lib}/libSDL2_ttf.a ${windows_lib}/libharfbuzz.a ${windows_lib}/libfreetype.a
  ${windows_lib}/libpng16.a ${windows_lib}/libjpeg.a ${windows_lib}/libz.a ${windows_lib}/libSDL2.a
  ${windows_lib}/libxmp.a
  # What SDL2 asks of Windows itself.
  m kernel32 user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32 dinput8
  # The game's requests to a web server.
  winhttp)
# libxmp's header declares its functions as a DLL's unless told the library is static.
target_compile_definitions(platform_sdl PRIVATE BUILDING_STATIC)

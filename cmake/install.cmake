# SPDX-License-Identifier: MIT
# Installing the game: the version every program prints, the icons drawn by the game and the
# install rules (GNU folders; Debian's games layout when asked for with -DSW_GAMES_LAYOUT=ON,
# as debian/rules does). The Debian package is made by debian/ (dpkg-buildpackage).
include(GNUInstallDirs)

option(SW_GAMES_LAYOUT "Install the games and tools in games/ rather than bin/ (Debian's layout)" OFF)
if(SW_GAMES_LAYOUT)
  set(SW_INSTALL_GAMESDIR games)
  set(SW_INSTALL_FULL_GAMESDIR ${CMAKE_INSTALL_PREFIX}/games)
else()
  set(SW_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR})
  set(SW_INSTALL_FULL_GAMESDIR ${CMAKE_INSTALL_FULL_BINDIR})
endif()
set(SW_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR}/games)

# The game programs and the tools. Programs added later join by name when they exist.
set(SW_GAME_PROGRAMS spinword turnword spinword-tty turnword-tty)
set(SW_TOOL_PROGRAMS puzzletool driver)

# --help, --version and the data folder (the launch layer, shared by every program's main).
# An installed game finds its bundled puzzles relative to itself, so an installed tree can be
# moved (or installed with --prefix or DESTDIR) and still work.
file(RELATIVE_PATH SW_DATA_FROM_BIN "${SW_INSTALL_FULL_GAMESDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/games")
target_compile_definitions(swlaunch PRIVATE SW_VERSION="${PROJECT_VERSION}"
                                            SW_DATA_FROM_BIN="${SW_DATA_FROM_BIN}")
# puzzletool check finds its word list the same way.
target_compile_definitions(swfiles PRIVATE SW_DATA_FROM_BIN="${SW_DATA_FROM_BIN}")

# The icons: each edition's wheel, drawn as the game draws it, at the desktop's usual sizes.
add_executable(wheel_icons ${CMAKE_CURRENT_LIST_DIR}/../src/programs/wheel_icons_main.cpp)
target_link_libraries(wheel_icons PRIVATE swgame swedition swfiles sweditor swconsole PNG::PNG)
set(SW_ICON_SIZES 16 32 48 64 128 256)
set(SW_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(SW_ICON_FILES)
foreach(size ${SW_ICON_SIZES})
  list(APPEND SW_ICON_FILES ${SW_ICON_DIR}/${size}x${size}/apps/spinword.png
                            ${SW_ICON_DIR}/${size}x${size}/apps/turnword.png)
endforeach()
add_custom_command(OUTPUT ${SW_ICON_FILES}
  COMMAND wheel_icons ${SW_ICON_DIR}
  DEPENDS wheel_icons
  COMMENT "Drawing the icons")
add_custom_target(icons ALL DEPENDS ${SW_ICON_FILES})

# Desktop entries, AppStream metainfo and manual pages are made from their templates when
# they are installed (cmake/install_templates.cmake), with that install's own folders.
set(SW_RELEASE_DATE 2026-12-24)  # the date of the release named by the version
set(SW_APP_ID_PREFIX org.spinword)
set(SW_SCREENSHOT_URL "https://example.org/spinword" CACHE STRING
    "Where the metainfo's screenshots (GAME.png) are published")
find_program(SW_GZIP gzip)
# The headless driver's installed name says what it drives; the build tree keeps bin/driver.
set(SW_DRIVER_NAME spinword-driver)

# ---- Install rules ----
foreach(program ${SW_GAME_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${SW_INSTALL_GAMESDIR})
  endif()
endforeach()
# In Debian's games layout the tools go with the games (a games package has no /usr/bin).
foreach(program ${SW_TOOL_PROGRAMS})
  if(TARGET ${program})
    if(program STREQUAL "driver")
      install(PROGRAMS $<TARGET_FILE:driver> DESTINATION ${SW_INSTALL_GAMESDIR} RENAME ${SW_DRIVER_NAME})
    else()
      install(TARGETS ${program} RUNTIME DESTINATION ${SW_INSTALL_GAMESDIR})
    endif()
  endif()
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/SPINWORD.DAT DESTINATION ${SW_INSTALL_GAMEDATADIR}/spinword)
install(FILES ${CMAKE_BINARY_DIR}/data/TURNWORD.DAT DESTINATION ${SW_INSTALL_GAMEDATADIR}/turnword)
if(TARGET english_words)
  install(FILES ${SW_WORDS} DESTINATION ${SW_INSTALL_GAMEDATADIR}/spinword)
endif()
if(TARGET spinword OR TARGET turnword)
  install(DIRECTORY ${SW_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  set(SW_WITH_DESKTOP ON)
else()
  set(SW_WITH_DESKTOP OFF)
endif()
set(SW_TEMPLATE_VARIABLES "")
foreach(var SW_GZIP SW_GAMES_LAYOUT SW_WITH_DESKTOP PROJECT_VERSION SW_RELEASE_DATE SW_APP_ID_PREFIX
            SW_SCREENSHOT_URL SW_DRIVER_NAME)
  string(APPEND SW_TEMPLATE_VARIABLES "set(${var} \"${${var}}\")\n")
endforeach()
install(CODE "${SW_TEMPLATE_VARIABLES}
set(SW_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
set(SW_BINARY_DIR \"${CMAKE_BINARY_DIR}\")
set(SW_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(SW_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
set(SW_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/install_templates.cmake\")")
# The licence (with where the screen font comes from), the release notes and an example of
# the player's settings file.
set(SW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../LICENSE ${CMAKE_CURRENT_LIST_DIR}/../NEWS
              ${CMAKE_CURRENT_LIST_DIR}/../data/settings.example
        DESTINATION ${SW_DOC_DIR})

# SPDX-License-Identifier: MIT
# Installing the game: the version every program prints, the icons drawn by the game, the
# install rules (GNU folders; Debian's games layout for a /usr prefix) and the Debian package.
#   cmake -S . -B build-package -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build-package && (cd build-package && cpack -G DEB)
include(GNUInstallDirs)

if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(SW_GAMES_LAYOUT_DEFAULT ON)
else()
  set(SW_GAMES_LAYOUT_DEFAULT OFF)
endif()
option(SW_GAMES_LAYOUT "Install the games in games/ rather than bin/ (Debian's layout)" ${SW_GAMES_LAYOUT_DEFAULT})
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

# Desktop entries, AppStream metainfo, manual pages and the changelog, made from templates.
set(SW_TEMPLATES ${CMAKE_CURRENT_LIST_DIR}/templates)
set(SW_GENERATED ${CMAKE_BINARY_DIR}/share)
set(SW_RELEASE_DATE 2026-12-24)  # the date of the release named by the version
set(SW_APP_ID_PREFIX org.spinword)
set(SW_PACKAGE_MAINTAINER "SPINWORD developers <spinword@example.org>" CACHE STRING
    "The package's maintainer, Name <address>")
set(SW_SCREENSHOT_URL "https://example.org/spinword" CACHE STRING
    "Where the metainfo's screenshots (GAME.png) are published")
find_program(SW_GZIP gzip)

set(spinword_TITLE SPINWORD)
set(spinword_SUMMARY "Guess the hidden phrase and spin the wheel for its letters")
set(spinword_SCREEN "640 x 480")
set(turnword_TITLE TURNWORD)
set(turnword_SUMMARY "Guess the hidden phrase and turn the wheel for its letters")
set(turnword_SCREEN "640 x 350")

set(SW_DESKTOP_FILES)
set(SW_METAINFO_FILES)
foreach(GAME spinword turnword)
  set(GAME_TITLE ${${GAME}_TITLE})
  set(GAME_SUMMARY ${${GAME}_SUMMARY})
  set(GAME_SCREEN ${${GAME}_SCREEN})
  set(GAME_ID ${SW_APP_ID_PREFIX}.${GAME})
  configure_file(${SW_TEMPLATES}/game.desktop.in ${SW_GENERATED}/${GAME_ID}.desktop @ONLY)
  configure_file(${SW_TEMPLATES}/game.metainfo.xml.in ${SW_GENERATED}/${GAME_ID}.metainfo.xml @ONLY)
  list(APPEND SW_DESKTOP_FILES ${SW_GENERATED}/${GAME_ID}.desktop)
  list(APPEND SW_METAINFO_FILES ${SW_GENERATED}/${GAME_ID}.metainfo.xml)
endforeach()

# Manual pages and the changelog, compressed the way Debian wants them (gzip -9n) when gzip
# is there. The two games share one page's text, and their terminal programs another's.
set(SW_MAN_PAGES spinword.6 turnword.6 spinword-tty.6 turnword-tty.6 puzzletool.1 driver.1)
set(spinword_ROWS 30)
set(turnword_ROWS 25)
set(spinword_OTHER turnword)
set(turnword_OTHER spinword)
foreach(GAME spinword turnword)
  string(TOUPPER ${GAME} GAME_UPPER)
  set(GAME_SCREEN ${${GAME}_SCREEN})
  set(GAME_FILE ${GAME_UPPER}.DAT)
  set(OTHER_GAME ${${GAME}_OTHER})
  set(GAME_ROWS ${${GAME}_ROWS})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../man/game.6.in ${SW_GENERATED}/${GAME}.6 @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../man/game-tty.6.in ${SW_GENERATED}/${GAME}-tty.6 @ONLY)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/../man/puzzletool.1.in ${SW_GENERATED}/puzzletool.1 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../man/driver.1.in ${SW_GENERATED}/driver.1 @ONLY)
configure_file(${SW_TEMPLATES}/changelog.in ${SW_GENERATED}/changelog @ONLY)
set(SW_MAN_OUTPUTS)
foreach(page ${SW_MAN_PAGES} changelog)
  if(SW_GZIP)
    add_custom_command(OUTPUT ${SW_GENERATED}/${page}.gz
      COMMAND ${SW_GZIP} -9nc ${SW_GENERATED}/${page} > ${SW_GENERATED}/${page}.gz
      DEPENDS ${SW_GENERATED}/${page}
      COMMENT "Compressing ${page}")
    list(APPEND SW_MAN_OUTPUTS ${SW_GENERATED}/${page}.gz)
  else()
    list(APPEND SW_MAN_OUTPUTS ${SW_GENERATED}/${page})
  endif()
endforeach()
add_custom_target(manuals ALL DEPENDS ${SW_MAN_OUTPUTS})

# ---- Install rules ----
foreach(program ${SW_GAME_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${SW_INSTALL_GAMESDIR})
  endif()
endforeach()
# In Debian's games layout the tools go with the games (a games package has no /usr/bin).
foreach(program ${SW_TOOL_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${SW_INSTALL_GAMESDIR})
  endif()
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/SPINWORD.DAT DESTINATION ${SW_INSTALL_GAMEDATADIR}/spinword)
install(FILES ${CMAKE_BINARY_DIR}/data/TURNWORD.DAT DESTINATION ${SW_INSTALL_GAMEDATADIR}/turnword)
if(TARGET english_words)
  install(FILES ${SW_WORDS} DESTINATION ${SW_INSTALL_GAMEDATADIR}/spinword)
endif()
if(TARGET spinword OR TARGET turnword)
  install(FILES ${SW_DESKTOP_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${SW_METAINFO_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${SW_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()
foreach(page ${SW_MAN_PAGES})
  string(REGEX REPLACE ".*\\." "" section ${page})
  if(SW_GZIP)
    install(FILES ${SW_GENERATED}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  else()
    install(FILES ${SW_GENERATED}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endif()
endforeach()
set(SW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../LICENSE DESTINATION ${SW_DOC_DIR} RENAME copyright)
if(SW_GZIP)
  install(FILES ${SW_GENERATED}/changelog.gz DESTINATION ${SW_DOC_DIR})
else()
  install(FILES ${SW_GENERATED}/changelog DESTINATION ${SW_DOC_DIR})
endif()

# ---- The Debian package (cpack -G DEB) ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-guessing games with a prize wheel, SPINWORD and TURNWORD")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Up to three players take turns to spin a wheel of prizes and call the
letters of a hidden phrase, buy vowels or solve the phrase, over five rounds,
with a top-ten list of the best winnings. SPINWORD shows a 640 x 480 screen,
TURNWORD a 640 x 350 screen of two pages; both run in a scalable window.

Both games hold a puzzle editor. The package also holds puzzletool, which
turns the puzzle files into text and back, and a headless driver that plays
the games from commands, for scripts.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Spoken play's libraries are opened when a voice is first asked for, so the computed
# dependencies miss them.
if(SW_SPEECH_PACKAGES)
  string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${SW_SPEECH_PACKAGES}")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)

# SPDX-License-Identifier: MIT
# Run by `cmake --install` (install(CODE) in install.cmake): makes the desktop entries, the
# AppStream metainfo and the manual pages from their templates with the folders of this very
# install, so that a prefix given only at install time (`cmake --install B --prefix DIR`,
# CPack, a distribution's own tools) names the right programs and files in them. DESTDIR is
# left out of the names and added by file(INSTALL) to where they go.
# Given: SW_SOURCE_DIR, SW_BINARY_DIR, SW_GZIP, SW_GAMES_LAYOUT, SW_BINDIR, SW_DATADIR,
# SW_MANDIR (as configured, relative to the prefix or absolute), SW_WITH_DESKTOP,
# PROJECT_VERSION, SW_RELEASE_DATE, SW_APP_ID_PREFIX, SW_SCREENSHOT_URL, SW_DRIVER_NAME.

function(sw_full out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
sw_full(CMAKE_INSTALL_FULL_DATADIR "${SW_DATADIR}")
sw_full(SW_FULL_MANDIR "${SW_MANDIR}")
if(SW_GAMES_LAYOUT)
  set(SW_INSTALL_FULL_GAMESDIR "${CMAKE_INSTALL_PREFIX}/games")
else()
  sw_full(SW_INSTALL_FULL_GAMESDIR "${SW_BINDIR}")
endif()
set(SW_INSTALL_FULL_GAMEDATADIR "${CMAKE_INSTALL_FULL_DATADIR}/games")

# Each install's files are made in a folder of their own, so two prefixes never mix.
string(MD5 prefix_key "${CMAKE_INSTALL_PREFIX}")
set(made "${SW_BINARY_DIR}/installed-share/${prefix_key}")
file(MAKE_DIRECTORY "${made}")
set(templates "${SW_SOURCE_DIR}/cmake/templates")
set(man "${SW_SOURCE_DIR}/man")

set(spinword_TITLE SPINWORD)
set(spinword_SUMMARY "Guess the hidden phrase and spin the wheel for its letters")
set(spinword_SCREEN "640 x 480")
set(spinword_ROWS 30)
set(spinword_OTHER turnword)
set(turnword_TITLE TURNWORD)
set(turnword_SUMMARY "Guess the hidden phrase and turn the wheel for its letters")
set(turnword_SCREEN "640 x 350")
set(turnword_ROWS 25)
set(turnword_OTHER spinword)

set(pages)
foreach(GAME spinword turnword)
  string(TOUPPER ${GAME} GAME_UPPER)
  set(GAME_TITLE ${${GAME}_TITLE})
  set(GAME_SUMMARY ${${GAME}_SUMMARY})
  set(GAME_SCREEN ${${GAME}_SCREEN})
  set(GAME_ROWS ${${GAME}_ROWS})
  set(OTHER_GAME ${${GAME}_OTHER})
  set(GAME_FILE ${GAME_UPPER}.DAT)
  set(GAME_ID ${SW_APP_ID_PREFIX}.${GAME})
  if(SW_WITH_DESKTOP)
    configure_file("${templates}/game.desktop.in" "${made}/${GAME_ID}.desktop" @ONLY)
    configure_file("${templates}/game.metainfo.xml.in" "${made}/${GAME_ID}.metainfo.xml" @ONLY)
    file(INSTALL "${made}/${GAME_ID}.desktop" DESTINATION "${CMAKE_INSTALL_FULL_DATADIR}/applications")
    file(INSTALL "${made}/${GAME_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_FULL_DATADIR}/metainfo")
  endif()
  configure_file("${man}/game.6.in" "${made}/${GAME}.6" @ONLY)
  configure_file("${man}/game-tty.6.in" "${made}/${GAME}-tty.6" @ONLY)
  list(APPEND pages ${GAME}.6 ${GAME}-tty.6)
endforeach()
configure_file("${man}/puzzletool.1.in" "${made}/puzzletool.1" @ONLY)
configure_file("${man}/driver.1.in" "${made}/${SW_DRIVER_NAME}.1" @ONLY)
list(APPEND pages puzzletool.1 ${SW_DRIVER_NAME}.1)

# Compressed the way Debian wants them (gzip -9n: no name, no time) when gzip is there.
foreach(page ${pages})
  string(REGEX REPLACE ".*\\." "" section "${page}")
  set(file "${made}/${page}")
  if(SW_GZIP)
    execute_process(COMMAND "${SW_GZIP}" -9nf "${file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip ${file} failed")
    endif()
    set(file "${file}.gz")
  endif()
  file(INSTALL "${file}" DESTINATION "${SW_FULL_MANDIR}/man${section}")
endforeach()

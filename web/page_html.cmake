# SPDX-License-Identifier: MIT
# Makes one game's page from page.html.in: the style sheet and the game's first screen (made
# by web_assets) written into it, so the page draws that screen with nothing more to fetch.
#   cmake -DTEMPLATE=page.html.in -DCSS=page.css -DFIRST=<program>-first.js -DPROGRAM=SPINWORD
#         -DPAGE=spinword -DOUT=<program>.html -P page_html.cmake
file(READ ${CSS} SW_PAGE_CSS)
string(STRIP "${SW_PAGE_CSS}" SW_PAGE_CSS)
file(READ ${FIRST} SW_FIRST_SCREEN)
set(SW_PROGRAM ${PROGRAM})
set(SW_PAGE ${PAGE})
configure_file(${TEMPLATE} ${OUT} @ONLY)

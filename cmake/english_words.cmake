# SPDX-License-Identifier: MIT
# Makes the English word list installed with puzzletool (for `puzzletool check` where the
# system has none) from Debian's wamerican list: its plain words in capitals, one a line,
# without the possessive forms (the check reads BAKER'S as BAKER), headed by the list's
# copyright notice, which allows copies that keep it.
#   cmake -DSOURCE=/usr/share/dict/american-english -DNOTICE=/usr/share/doc/wamerican/copyright
#         -DOUTPUT=build/data/english-words -P cmake/english_words.cmake
file(STRINGS ${SOURCE} words REGEX "^[A-Za-z'.&-]+$")
list(FILTER words EXCLUDE REGEX "'s$")
list(TRANSFORM words TOUPPER)
list(REMOVE_DUPLICATES words)
list(SORT words)
set(header "# English words for puzzletool check, made from Debian's wamerican list (SCOWL).\n")
if(EXISTS ${NOTICE})
  file(STRINGS ${NOTICE} notice)
  foreach(line IN LISTS notice)
    string(APPEND header "# ${line}\n")
  endforeach()
endif()
list(JOIN words "\n" body)
file(WRITE ${OUTPUT}.tmp "${header}${body}\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})

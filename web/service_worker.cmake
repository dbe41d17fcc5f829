# SPDX-License-Identifier: MIT
# Makes service-worker.js from its template: the list of the site's files and a version made
# from their contents, so a new build is a new service worker with a cache of its own.
#   cmake -DTEMPLATE=service-worker.js.in -DDIR=<site folder> -DFILES=a,b,c -P service_worker.cmake
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
set(listed "")
foreach(name ${files})
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND listed "  '${name}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 SW_VERSION)
set(SW_FILES "${listed}")
configure_file(${TEMPLATE} ${DIR}/service-worker.js @ONLY)

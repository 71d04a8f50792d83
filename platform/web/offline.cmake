# SPDX-License-Identifier: MIT
# Writes the page's service worker (SITE/service-worker.js) from TEMPLATE: the
# page's FILES, each with the SHA-256 of its contents, and a build name made from
# those. Run by the build after every other file of the page is in SITE; the file
# is rewritten only when it changes.
set(digests "")
set(entries "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND entries "'${name}': '${digest}'")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 TARVANEL_BUILD)
list(JOIN entries ",\n  " TARVANEL_DIGESTS)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)

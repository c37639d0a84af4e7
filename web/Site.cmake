# Lays out the page beside the built program (cmake -DSOURCE=... -DSITE=... -P Site.cmake) and
# writes its service worker, whose cache is named after a hash of every file it keeps: a new
# build is a new cache, never a mix of two builds' files.

set(pages
  "web/index.html=index.html"
  "web/shell.js=shell.js"
  "web/manifest.webmanifest=manifest.webmanifest"
  "assets/Icons/icon48.png=icon48.png"
  "assets/Icons/icon256.png=icon256.png"
  "assets/Icons/web-icon192.png=icon192.png"
  "assets/Icons/web-icon512.png=icon512.png"
  "assets/Sprites/Home/background.png=background.png")
set(kept scratchgame.js scratchgame.wasm scratchgame.data scratchgame-1x.data scratchgame-1x.json
  scratchgame-2x.data scratchgame-2x.json)
foreach(pair ${pages})
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  configure_file("${SOURCE}/${from}" "${SITE}/${to}" COPYONLY)
  list(APPEND kept "${to}")
endforeach()

set(digests "")
set(SCRATCH_DIGESTS "")
foreach(name ${kept})
  file(SHA256 "${SITE}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND SCRATCH_DIGESTS "\n  '${name}': '${digest}',")
endforeach()
file(SHA256 "${SOURCE}/web/sw.js" digest)
string(APPEND digests "sw.js ${digest}\n")
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 SCRATCH_BUILD)

# What the worker keeps, each with its digest; the page itself by its folder's address too.
file(SHA256 "${SITE}/index.html" digest)
string(APPEND SCRATCH_DIGESTS "\n  './': '${digest}',")
configure_file("${SOURCE}/web/sw.js" "${SITE}/sw.js" @ONLY)

#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the web version into build/web/site
# (a folder that any static web server can serve as it is) and serves it on 127.0.0.1.
#
#   web.sh [--build-only] [--port N]
#
# The libraries are built once from Debian's sources by scripts/web-deps.sh (a few minutes on a
# new machine) and reused after that.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port=${2:?--port wants a number}; shift ;;
    *) echo "usage: web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/deps.sh
prefix=$(bash scripts/web-deps.sh | tail -n 1)
# Debian's emscripten runs its JavaScript passes with the node first in PATH, which needs to be
# told where Debian keeps acorn.
# (grep reads the whole list: with -m1 dpkg could die of a closed pipe, which pipefail reports.)
acorn=$(dpkg -L node-acorn | grep -E '/acorn$')
acorn=${acorn%%$'\n'*}
export NODE_PATH=${acorn%/*}${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DSCRATCH_WEB_DEPS="$prefix" >/dev/null
cmake --build build/web -j"$(nproc)"
echo "The web version is in build/web/site"

[ "$serve" -eq 1 ] || exit 0
# A plain static server on this machine only; the first free port from the one asked for.
exec python3 - "$port" build/web/site <<'PY'
import functools, http.server, socket, sys
port, root = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
handler.extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript",
                               ".webmanifest": "application/manifest+json"})
for candidate in range(port, port + 50):
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", candidate), handler)
        break
    except OSError:
        continue
else:
    sys.exit(f"web.sh: no free port from {port}")
print(f"The game: http://127.0.0.1:{server.server_address[1]}/  (Ctrl+C stops the server)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY

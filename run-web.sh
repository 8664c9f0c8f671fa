#!/usr/bin/env bash
# Builds the editor's web page if needed (tools/build-web, into build/web) and
# serves it on 127.0.0.1 with Python's http.server, compressed (tools/serve-web):
#   ./run-web.sh [PORT]        (8000 by default)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
port=${1:-8000}
"$here/tools/install-deps" python3
"$here/tools/build-web" "$here/build/web"
exec python3 "$here/tools/serve-web" "$here/build/web" "$port"

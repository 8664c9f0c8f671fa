#!/usr/bin/env bash
# Builds the editor's web page if needed (tools/build-web, into build/web) and
# serves it on 127.0.0.1 with Python's http.server:
#   ./run-web.sh [PORT]        (8000 by default)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
port=${1:-8000}
"$here/tools/install-deps" python3
"$here/tools/build-web" "$here/build/web"
echo "Glyfo in a web browser: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 "$port" --directory "$here/build/web"

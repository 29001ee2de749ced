#!/usr/bin/env bash
# nginx.sh FOLDER: runs nginx with FOLDER/nginx.conf, which names nginx.pid as its pid file, says "ready" once it has
# started, and stops it when the input closes.
set -euo pipefail
cd "$1"
nginx -p "$PWD" -c nginx.conf -e errors &
until [[ -s nginx.pid ]]; do kill -0 $!; sleep 0.02; done
echo ready
cat >/dev/null
kill $!
wait

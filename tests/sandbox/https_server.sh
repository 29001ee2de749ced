#!/usr/bin/env bash
# on server https_server.sh: nginx at nginx.test with one worker a core, so that a round of HTTPS checks measures the
# client rather than the server's queue of handshakes, until the input closes. /cdn-cgi/trace answers a short text.
set -euo pipefail
folder=$PELORIN_SANDBOX/https-server
rm -rf "$folder"
mkdir "$folder"
cd "$folder"
PYTHONPATH=$(dirname "$0") python3 -c 'from services import tls; tls.issue("https-server", ["nginx.test"])'

cat >nginx.conf <<END
daemon off; user root; pid nginx.pid; worker_processes $(nproc);
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
    ssl_certificate ../tls/https-server.pem; ssl_certificate_key ../tls/https-server.key;
    server {
        listen 203.0.113.20:443 ssl http2 reuseport;
        location = /cdn-cgi/trace { return 200 "h=nginx.test\ncolo=SGN\n"; }
    }
}
END
exec "$(dirname "$0")/nginx.sh" "$folder"

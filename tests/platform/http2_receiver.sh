#!/usr/bin/env bash
# on server http2_receiver.sh: nginx at nginx.test, which speaks HTTP/2 and hands every request to the webhook receiver
# hooks.test, until the input closes.
set -euo pipefail
folder=$PELORIN_SANDBOX/http2-receiver
rm -rf "$folder"
mkdir "$folder"
cd "$folder"
PYTHONPATH=$(dirname "$0")/../sandbox python3 -c 'from services import tls; tls.issue("http2-receiver", ["nginx.test"])'

cat >nginx.conf <<END
daemon off; master_process off; user root; pid nginx.pid;
events {}
http {
    access_log off;
    client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
    ssl_certificate ../tls/http2-receiver.pem; ssl_certificate_key ../tls/http2-receiver.key;
    client_max_body_size 8m;
    server {
        listen 203.0.113.20:443 ssl http2;
        location / { proxy_pass http://203.0.113.10; proxy_set_header Host hooks.test; }
    }
}
END
exec "$(dirname "$0")/../sandbox/nginx.sh" "$folder"

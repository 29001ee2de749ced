#!/usr/bin/env bash
# on server speed_server.sh: nginx as the speed-test service at nginx.test, until the input closes. Each request is a
# line of $PELORIN_SANDBOX/nginx/requests. Port 8403 refuses everything, and 8413 each upload once it has all of it;
# 8418 answers everything with 18 bytes.
set -euo pipefail
folder=$PELORIN_SANDBOX/nginx
rm -rf "$folder"
mkdir "$folder"
cd "$folder"
truncate -s 50000000 download
PYTHONPATH=$(dirname "$0")/../sandbox python3 -c 'from services import tls; tls.issue("nginx", ["nginx.test"])'

cat >nginx.conf <<END
daemon off; master_process off; user root; pid nginx.pid;
events {}
http {
    log_format short '\$connection \$request \$status "\$http_user_agent" \$content_type \$content_length';
    access_log off;
    client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
    ssl_certificate ../tls/nginx.pem; ssl_certificate_key ../tls/nginx.key;
    client_max_body_size 8m; client_body_buffer_size 8m; output_buffers 1 512k;
    # An upload is read to its end before the answer comes, which a plain "return" would not wait for.
    proxy_pass_request_body off; proxy_set_header Content-Length "";
    server {
        listen 203.0.113.20:443 ssl http2; listen 203.0.113.20:8413 ssl; listen 203.0.113.20:8403 ssl;
        listen 203.0.113.20:8418 ssl;
        access_log requests short;
        if (\$server_port = 8403) { return 403; }
        if (\$server_port = 8418) { return 200 "Hello from nginx!\n"; }
        location = /cdn-cgi/trace { return 200 "h=nginx.test\ncolo=SGN\n"; }
        location = /__down { alias $folder/download; }
        location = /__up { proxy_pass http://127.0.0.1:8080/\$server_port; }
    }
    server {
        listen 127.0.0.1:8080;
        location /443 { return 200; }
        location /8413 { return 413; }
    }
}
END
exec "$(dirname "$0")/../sandbox/nginx.sh" "$folder"

# A Bazel HTTP cache on this machine: nginx with WebDAV on a free loopback port, for the tests
# and the bench. Sourced:
#   start_remote_cache NGINX DIR    sets remote_cache_url (http://127.0.0.1:PORT)
#   stop_remote_cache               stops it; safe to call when it never started
# Bazel stores under /ac/ and /cas/ with GET and PUT; a missing entry is a 404, a cache miss.

remote_cache_nginx="" remote_cache_dir="" remote_cache_url=""

_remote_cache_config() {
  local dir=$1 port=$2 user_line=""
  # nginx started as root runs its workers as nobody, who must be able to write the cache.
  if ((EUID == 0)); then
    user_line="user nobody $(id -gn nobody);"
  fi
  cat <<CONFIG
$user_line
worker_processes 1;
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $dir/temp/body;
  proxy_temp_path $dir/temp/proxy;
  fastcgi_temp_path $dir/temp/fastcgi;
  uwsgi_temp_path $dir/temp/uwsgi;
  scgi_temp_path $dir/temp/scgi;
  server {
    listen 127.0.0.1:$port;
    root $dir/cache;
    client_max_body_size 0;
    location / {
      dav_methods PUT;
      create_full_put_path on;
      dav_access user:rw group:rw all:r;
    }
  }
}
CONFIG
}

remote_cache_own_dir=""

start_remote_cache() {
  mkdir -p "$2/cache" "$2/temp"
  remote_cache_nginx=$1 remote_cache_dir=$(cd "$2" && pwd)
  if ((EUID == 0)); then
    chown "nobody:$(id -gn nobody)" "$remote_cache_dir/cache" "$remote_cache_dir/temp"
    # A folder above DIR that nobody may not enter (a home folder) keeps the workers out: the
    # cache then lives in a folder of its own, removed when it stops.
    if ! runuser -u nobody -- test -w "$remote_cache_dir/cache"; then
      remote_cache_own_dir=$(mktemp -d)
      chmod 755 "$remote_cache_own_dir"
      remote_cache_dir=$remote_cache_own_dir
      mkdir -p "$remote_cache_dir/cache" "$remote_cache_dir/temp"
      chown "nobody:$(id -gn nobody)" "$remote_cache_dir/cache" "$remote_cache_dir/temp"
    fi
  fi
  local dir=$remote_cache_dir attempt port
  # A port another program holds makes nginx stop at once; another one is tried then.
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 40000))
    _remote_cache_config "$dir" "$port" >"$dir/nginx.conf"
    if "$remote_cache_nginx" -p "$dir" -c "$dir/nginx.conf" -e "$dir/error.log" 2>"$dir/start.log"; then
      remote_cache_url="http://127.0.0.1:$port"
      return 0
    fi
  done
  cat "$dir/start.log" >&2
  return 1
}

stop_remote_cache() {
  if [[ -n $remote_cache_dir && -f $remote_cache_dir/nginx.pid ]]; then
    "$remote_cache_nginx" -p "$remote_cache_dir" -c "$remote_cache_dir/nginx.conf" \
      -e "$remote_cache_dir/error.log" -s stop 2>/dev/null || true
    local tries
    for ((tries = 0; tries < 50; tries++)); do
      [[ -f $remote_cache_dir/nginx.pid ]] || break
      sleep 0.1
    done
  fi
  [[ -z $remote_cache_own_dir ]] || rm -rf "$remote_cache_own_dir"
}

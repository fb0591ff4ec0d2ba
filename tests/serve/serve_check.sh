#!/usr/bin/env bash
# vorplex-serve seen with curl: the page, the drawing and the event stream
# it serves; the hostile targets it answers with 404 (climbing out, encoded
# paths, a symbolic link out of the page's folder); the loopback address;
# and a file that is written, replaced by a rename, deleted and created
# again, each change an event, the server serving on.
#   tests/serve/serve_check.sh <vorplex-serve> <page folder>
set -euo pipefail
serve=$1 page=$2
tmp=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the page's folder, with a link that points out of it.
mkdir "$tmp/page" "$tmp/work"
cp "$page/index.html" "$tmp/page/"
echo 'secret' >"$tmp/secret.txt"
ln -s "$tmp/secret.txt" "$tmp/page/vorplex.mjs"
printf 'VPFILE VERSION 2\n10,20,30,40..255,0,0\n' >"$tmp/work/plan.vorplex"

# Starts the server with "$@" and sets $url from the line it prints.
start() {
  "$serve" --page "$tmp/page" "$@" >"$tmp/out" 2>"$tmp/err" &
  pids+=($!)
  for _ in $(seq 100); do
    url=$(sed -n 's/^vorplex-serve: showing .* at \(http:.*\)$/\1/p' "$tmp/out")
    [ -n "$url" ] && return 0
    sleep 0.05
  done
  fail "no address printed: $(cat "$tmp/out" "$tmp/err")"
}
status() { curl -s --path-as-is -o /dev/null -w '%{http_code}' "$@"; }

start "$tmp/work/plan.vorplex"
[[ $url =~ ^http://127\.0\.0\.1:[0-9]+/$ ]] || fail "address $url"
port=${url##*:}; port=${port%/}
# Loopback only, and the port it printed.
ss -Hltn "sport = :$port" | grep -q "127.0.0.1:$port " || fail "not bound to 127.0.0.1:$port: $(ss -Hltn "sport = :$port")"

# The page is the built one, but for the one directive that lets it reach
# its own origin.
curl -sf "$url" >"$tmp/got.html" || fail "GET /"
diff <(sed "s/connect-src 'none'/connect-src 'self'/" "$page/index.html") "$tmp/got.html" >/dev/null ||
  fail "the page served is not the built page with connect-src 'self'"
[ "$(curl -sf "${url}drawing")" = "$(cat "$tmp/work/plan.vorplex")" ] || fail "GET /drawing"

for target in /../secret.txt /..%2fsecret.txt /%2e%2e/secret.txt /%2E%2E/%2E%2E/etc/passwd \
    /vorplex.mjs /plan.vorplex /work/plan.vorplex //etc/passwd /drawing/../index.html \
    /index.html%00 /%64rawing /etc/passwd; do
  [ "$(status "$url${target#/}")" = 404 ] || fail "$target: $(status "$url${target#/}")"
done
# The request line as a client could send it, unnormalised.
for target in '/../secret.txt' 'http://127.0.0.1/../secret.txt' '*'; do
  answer=$(printf 'GET %s HTTP/1.1\r\nHost: x\r\n\r\n' "$target" |
    timeout 5 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port; cat >&3; cat <&3")
  [[ $answer == "HTTP/1.1 404 "* ]] || fail "raw $target: ${answer%%$'\r'*}"
  grep -q secret <<<"$answer" && fail "raw $target: the file out of the folder"
done
[ "$(status -X POST "${url}drawing")" = 405 ] || fail "POST"

# The event stream: one event for each change, whatever the change.
curl -sN "${url}events" >"$tmp/events" &
pids+=($!)
events() { grep -c '^event: change$' "$tmp/events" || true; }
# The stream is open once its first line has come.
wait_open() {
  for _ in $(seq 100); do grep -q '^retry: ' "$tmp/events" && return 0; sleep 0.05; done
  fail "the event stream did not open"
}
wait_events() {
  for _ in $(seq 100); do [ "$(events)" -ge "$1" ] && return 0; sleep 0.05; done
  fail "$2: $(events) events, not $1"
}
wait_open
printf 'VPFILE VERSION 2\n1,2,3,4\n' >>"$tmp/work/plan.vorplex"
wait_events 1 "written in place"
printf 'VPFILE VERSION 2\nVPCIRCLE 1,2,3\n' >"$tmp/work/.plan.new"
mv "$tmp/work/.plan.new" "$tmp/work/plan.vorplex"
wait_events 2 "replaced by a rename"
[ "$(curl -sf "${url}drawing")" = $'VPFILE VERSION 2\nVPCIRCLE 1,2,3' ] || fail "the renamed file"
rm "$tmp/work/plan.vorplex"
wait_events 3 "deleted"
[ "$(status "${url}drawing")" = 404 ] || fail "a deleted file"
printf 'not a drawing\n' >"$tmp/work/plan.vorplex"
wait_events 4 "created again"
[ "$(curl -sf "${url}drawing")" = "not a drawing" ] || fail "the new file"
[ "$(status "$url")" = 200 ] || fail "the page after the changes"
grep -q '^data: 4$' "$tmp/events" || fail "events numbered: $(cat "$tmp/events")"

# The fallback: the same with a look every 50 ms.
start --poll --port 0 --host 127.0.0.1 "$tmp/work/plan.vorplex"
curl -sN "${url}events" >"$tmp/events" &
pids+=($!)
wait_open
printf 'VPFILE VERSION 2\n' >"$tmp/work/plan.vorplex"
wait_events 1 "polling"

# A port of one's own, and one that is taken.
code=0
"$serve" --page "$tmp/page" --port "$port" "$tmp/work/plan.vorplex" >"$tmp/out" 2>"$tmp/err" ||
  code=$?
[ "$code" = 1 ] || fail "a second server on port $port: status $code"
grep -q "^vorplex-serve: bind 127.0.0.1:$port: Address already in use$" "$tmp/err" ||
  fail "port taken: $(cat "$tmp/err")"
kill "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
start --port "$port" "$tmp/work/plan.vorplex"
[ "$url" = "http://127.0.0.1:$port/" ] || fail "--port $port: $url"
echo "ok: vorplex-serve serves the file, its page and its events, and nothing else"

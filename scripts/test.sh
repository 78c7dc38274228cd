#!/usr/bin/env bash
# Installs what is missing, builds everything with the address and undefined-behaviour
# sanitizers (the benchmarks too, so that they keep compiling; they are not run), runs
# every test under ctest on Qt's offscreen platform, then checks the install: the tree
# staged by `cmake --install` and the Debian packages made by scripts/package.sh must each
# run pkg-host and load the module, and the English translations, from their own folders;
# lintian finds no error in the packages, systemd accepts the unit, and the installed
# service's command starts, as its user, with the installed configuration.
# Last, each fuzz target runs for 30 seconds (scripts/fuzz.sh, a clang build of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENABLE_SANITIZERS=ON \
  -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Leak detection on: a test that leaks fails. ctest gives every test the suppressions of
# scripts/lsan.supp, each of which names code outside the project and says why.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

# The tests also compile in a Release build (optimised, NDEBUG), as a distribution that
# packages with its own flags builds them: compiled only, not run. The packages below are
# made from the same build.
release=${RELEASE_CHECK_DIR:-build-release-check}
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$release" -j"$(nproc)"

scratch=$(mktemp -d)
cleanup() {
  if [ -n "${installed_here:-}" ]; then
    dpkg --purge pkg-cmp04702-server pkg-cmp04702 >/dev/null
    [ -n "${state_existed:-}" ] || rm -rf /var/lib/pkg-cmp04702
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# pkg-host --lang en in an installed tree: the program's and the host library's texts
# come from their translations under share/, and the module's language file lies beside it.
check_english() {
  local root=$1 out
  out=$("$root/bin/pkg-host" --lang en --check-module)
  grep -q "every export found" <<<"$out" || { echo "Sem tradução do programa em $root" >&2; return 1; }
  out=$("$root/bin/pkg-host" --lang en --check-module --module "$root/nao-existe.so" 2>&1 || true)
  grep -q "Could not load the module" <<<"$out" || { echo "Sem tradução da biblioteca em $root" >&2; return 1; }
  [ -n "$(find "$root/lib" -name PKG_CMP04702_en.qm)" ] || { echo "Sem tradução do módulo em $root" >&2; return 1; }
}

# The port in pkg-appserver's line "escutando em http://127.0.0.1:<port>" of the log, once written.
listening_port() {
  local port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/^pkg-appserver escutando em http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$1" || true)
    [ -n "$port" ] && break
    sleep 0.2
  done
  echo "$port"
}

# pkg-appserver in an installed tree on a new SQLite file: a request that asks for English
# gets its message in English, from the server's language files under share/.
check_server_english() {
  local root=$1 log="$scratch/pkg-appserver.log" port answer pid
  : >"$log"   # there before the server's own redirection, which listening_port may outrun
  "$root/bin/pkg-appserver" --database "$scratch/idiomas-$(basename "$root").db" --listen 127.0.0.1:0 \
    >"$log" 2>&1 &
  pid=$!
  port=$(listening_port "$log")
  answer=$(curl -s -H 'Accept-Language: en' "http://127.0.0.1:$port/api/v1/nada" | tr -d '\000' || true)
  kill "$pid"; wait "$pid" || true
  grep -aq "Resource not found" <<<"$answer" || { echo "Sem tradução do servidor em $root" >&2; cat "$log" >&2; return 1; }
}

# The installed tree, staged: the program starts and finds the module in lib/.
cmake --install "$build" --prefix "$scratch/stage" >/dev/null
"$scratch/stage/bin/pkg-host" --help >/dev/null
"$scratch/stage/bin/pkg-host" --check-module
check_english "$scratch/stage"
check_server_english "$scratch/stage"

# The service as systemd would start it, without systemd: the unit's ExecStart as the
# unit's user (setpriv runs the command itself, so SIGTERM reaches the server, as from
# systemd), with the installed configuration (a SQLite file in the state folder).
check_service() {
  local unit=/lib/systemd/system/pkg-appserver.service log="$scratch/servico.log" command user port pid
  systemd-analyze verify "$unit"
  # Where systemd runs, the package has started the service: it gives the port back.
  [ ! -d /run/systemd/system ] || systemctl stop pkg-appserver.service
  command=$(sed -n 's/^ExecStart=//p' "$unit")
  user=$(sed -n 's/^User=//p' "$unit")
  # shellcheck disable=SC2086 # the unit's command line, split as systemd splits it
  : >"$log"
  setpriv --reuid="$user" --regid="$user" --init-groups --no-new-privs -- $command >"$log" 2>&1 &
  pid=$!
  port=$(listening_port "$log")
  curl -sf -o /dev/null "http://127.0.0.1:$port/api/v1/health" \
    || { echo "O serviço instalado não responde" >&2; cat "$log" >&2; return 1; }
  [ "$(stat -c %U /var/lib/pkg-cmp04702/appserver.db)" = "$user" ] \
    || { echo "O banco do serviço não é do usuário $user" >&2; return 1; }
  kill -TERM "$pid"
  wait "$pid" || { echo "O serviço não terminou limpo com SIGTERM" >&2; cat "$log" >&2; return 1; }
}

# The Debian packages from the Release build: lintian finds no error; installed with dpkg
# -i (on a machine where they are not installed already: CI's throwaway machine), the
# programs run from /usr, and the service starts as its unit says.
BUILD_DIR=$release bash scripts/package.sh "$scratch/deb"
for package in "$scratch"/deb/*.deb; do
  dpkg-deb --field "$package" Package Version Depends
  lintian --fail-on error "$package"
done
if dpkg-query -W -f='${Status}' pkg-cmp04702 pkg-cmp04702-server 2>/dev/null | grep -q "ok installed"; then
  echo "pkg-cmp04702 já está instalado nesta máquina: a instalação dos pacotes não é verificada." >&2
else
  [ -d /var/lib/pkg-cmp04702 ] && state_existed=1
  installed_here=1
  dpkg -i "$scratch"/deb/*.deb >/dev/null
  /usr/bin/pkg-host --check-module
  check_english /usr
  check_server_english /usr
  check_service
fi
echo "Pacotes Debian: $(cd "$scratch/deb" && echo *.deb)"

bash scripts/fuzz.sh 30

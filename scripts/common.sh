# Shared by scripts/run, scripts/package, scripts/test and scripts/bench: packages, build, private
# PostgreSQL.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building the program and its tools and running them needs (scripts/run, scripts/package),
# from Debian's packages.
PROGRAM_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config python3
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-svg-dev
  qt6-charts-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev libqt6opengl6-dev
  libsqlite3-dev libpq-dev zlib1g-dev libssl-dev libcurl4-openssl-dev libzint-dev libxlsxwriter-dev
  libcairo2-dev libpango1.0-dev libpangocairo-1.0-0 libsane-dev sane-airscan
  fonts-noto-core fonts-farsiweb qt6-image-formats-plugins qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
# Everything the build, the program, the tests and the benchmarks need (scripts/test).
PACKAGES=(
  "${PROGRAM_PACKAGES[@]}"
  git libicu-dev qt6-l10n-tools
  libgtest-dev googletest
  postgresql-15 postgresql-client-15
  python3-aiosmtpd socat openssl poppler-utils unzip file desktop-file-utils
  xvfb xauth xdotool x11-utils imagemagick openbox
  pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio
)

# ensure_packages [EXTRA...]: installs whatever of PACKAGES (and the extra packages named) is
# missing. ensure_program_packages [EXTRA...]: the same with PROGRAM_PACKAGES only.
ensure_packages() {
  install_missing "${PACKAGES[@]}" "$@"
}
ensure_program_packages() {
  install_missing "${PROGRAM_PACKAGES[@]}" "$@"
}
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The build of the program and its tools alone (no tests, no benchmarks), which scripts/run
# starts and scripts/package packs. It shares the folder of the test build, whose objects it
# reuses.
build_program() {
  build "$ROOT/build" RelWithDebInfo -DZAVLIN_TESTS=OFF -DZAVLIN_BENCH=OFF
}

# build DIR TYPE: configure (once) and build with every core. ZAVLIN_TARGET builds the targets it
# names (separated by blanks) only.
build() {
  local dir="$1" type="$2"
  shift 2
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zavlin-ccache}"
  # Paths relative to the checkout, so that a fresh clone elsewhere still hits the cache.
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  # Configure again whenever the options differ from those of the last configure, so that a
  # build folder made by another command (tests off, another build type) is never reused as is.
  local options="-DCMAKE_BUILD_TYPE=$type $*"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.zavlin-options" 2>/dev/null)" != "$options" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
    echo "$options" > "$dir/.zavlin-options"
  fi
  # ZAVLIN_JOBS limits the build when several builds share the machine.
  local log status=0
  log="$(mktemp)"
  # The build's own status is kept beside the log: a pipe gives tee's, unless the caller set pipefail.
  { if cmake --build "$dir" --parallel "${ZAVLIN_JOBS:-$(nproc)}" ${ZAVLIN_TARGET:+--target $ZAVLIN_TARGET} 2>&1; then
      echo 0 > "$log.status"
    else
      echo "$?" > "$log.status"
    fi; } | tee "$log"
  status="$(cat "$log.status")"
  # The build holds no compiler warning: one printed fails it (the compiler cache prints again
  # the warnings of the files it serves, so a fresh build sees every one).
  if [ "$status" -eq 0 ] && sed 's/\x1b\[[0-9;]*[mK]//g' "$log" | grep -q ': warning: '; then
    echo "The build printed compiler warnings; the build holds none:"
    sed 's/\x1b\[[0-9;]*[mK]//g' "$log" | grep ': warning: ' | sort -u | sed 's/^/  /'
    status=1
  fi
  rm -f "$log" "$log.status"
  return "$status"
}

# Starts a private PostgreSQL 15 cluster on a free loopback port as an unprivileged user and
# exports ZAVLIN_TEST_PG_* for the tests. stop_postgres (registered by the caller's trap) ends it.
PG_DIR=""
start_postgres() {
  local bin=/usr/lib/postgresql/15/bin
  local runner=()
  if [ "$(id -u)" -eq 0 ]; then
    id zavlin_pg >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin zavlin_pg
    runner=(runuser -u zavlin_pg --)
  fi
  PG_DIR="$(mktemp -d /tmp/zavlin-pg.XXXXXX)"
  chmod 755 "$PG_DIR"
  [ "$(id -u)" -eq 0 ] && chown zavlin_pg "$PG_DIR"
  local port
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')"
  local pw
  pw="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  echo "$pw" > "$PG_DIR/pw"
  [ "$(id -u)" -eq 0 ] && chown zavlin_pg "$PG_DIR/pw"
  "${runner[@]}" "$bin/initdb" -D "$PG_DIR/data" -U zavlin --pwfile="$PG_DIR/pw" -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$PG_DIR/initdb.log" 2>&1 \
    || { cat "$PG_DIR/initdb.log"; return 1; }
  cat >>"$PG_DIR/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$PG_DIR'
max_connections = 400
fsync = off
synchronous_commit = off
full_page_writes = off
wal_level = logical
max_wal_senders = 4
max_replication_slots = 4
shared_buffers = 256MB
CONF
  "${runner[@]}" "$bin/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 start >/dev/null \
    || { cat "$PG_DIR/server.log"; return 1; }
  export ZAVLIN_TEST_PG_HOST=127.0.0.1 ZAVLIN_TEST_PG_PORT="$port" ZAVLIN_TEST_PG_USER=zavlin ZAVLIN_TEST_PG_PASSWORD="$pw"
  echo "PostgreSQL test cluster on 127.0.0.1:$port"
}

stop_postgres() {
  [ -n "$PG_DIR" ] && [ -d "$PG_DIR/data" ] || return 0
  local runner=()
  [ "$(id -u)" -eq 0 ] && runner=(runuser -u zavlin_pg --)
  "${runner[@]}" /usr/lib/postgresql/15/bin/pg_ctl -D "$PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  PG_DIR=""
}

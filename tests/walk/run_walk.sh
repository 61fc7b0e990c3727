#!/usr/bin/env bash
# Walks the real program as a person does, under a virtual X server at 1600x1000, and compares
# what the walk found with the known faults.
# Usage: run_walk.sh PROGRAM DRIVER OUT_FOLDER KNOWN_FAULTS [TOOLS] [postgres]
#
# With "postgres" the program works on the PostgreSQL cluster that ZAVLIN_TEST_PG_HOST, _PORT,
# _USER and _PASSWORD name (scripts/test starts one): the fiscal year's database is made for the
# walk and dropped after it.
#
# The walk fails on a finding that known_faults.txt does not list, and on a listed line that no
# longer occurs (remove it: the list only shrinks). Screenshots and the full report stay in
# OUT_FOLDER (report.md, findings.md).
set -u
program="$1" driver="$2" out="$3" known="$4" tools="${5:-}" backend="${6:-sqlite}"

rm -rf "$out"
mkdir -p "$out/home/data"
# A fresh program folder on the embedded store; the fiscal year is this Solar Hijri year (it
# begins at the March equinox, 20 or 21 March).
month_day="$(date +%m%d)"
year="$(date +%Y)"
if [ "$month_day" -ge 0321 ]; then year=$((year - 621)); else year=$((year - 622)); fi
server="$out/home/data"
if [ "$backend" = postgres ]; then
  if [ -z "${ZAVLIN_TEST_PG_HOST:-}" ]; then
    echo "walk: no PostgreSQL test cluster (scripts/test starts one)"
    [ -n "${ZAVLIN_TEST_PG_REQUIRED:-}" ] && exit 1
    exit 0
  fi
  psql=/usr/lib/postgresql/15/bin/psql
  [ -x "$psql" ] || psql=psql
  pg_admin() {
    PGPASSWORD="$ZAVLIN_TEST_PG_PASSWORD" "$psql" -q -X -v ON_ERROR_STOP=1 -h "$ZAVLIN_TEST_PG_HOST" \
      -p "$ZAVLIN_TEST_PG_PORT" -U "$ZAVLIN_TEST_PG_USER" -d postgres -c "$1"
  }
  # The walk carries the base data into the next fiscal year, whose database it makes.
  next_year=$((year + 1))
  # Walks of several checkouts may share one cluster, and each drops and makes this year's
  # databases: a walk holds them alone through a lock of a session that stays open while it runs
  # (and ends with this script, however it ends); another walk waits here until that one is done.
  coproc year_lock { PGPASSWORD="$ZAVLIN_TEST_PG_PASSWORD" "$psql" -q -X -At -v ON_ERROR_STOP=1 \
    -h "$ZAVLIN_TEST_PG_HOST" -p "$ZAVLIN_TEST_PG_PORT" -U "$ZAVLIN_TEST_PG_USER" -d postgres; }
  year_lock_pid=$year_lock_PID
  echo "SELECT 'held' FROM (SELECT pg_advisory_lock(hashtext('walk account'), $year)) AS l;" >&"${year_lock[1]}"
  held=""
  read -r held <&"${year_lock[0]}"
  if [ "$held" != held ]; then
    echo "walk: the lock on the fiscal year's databases was not granted"
    exit 1
  fi
  trap 'pg_admin "DROP DATABASE IF EXISTS account$year WITH (FORCE)" >/dev/null 2>&1;
        pg_admin "DROP DATABASE IF EXISTS account$next_year WITH (FORCE)" >/dev/null 2>&1;
        kill "$year_lock_pid" 2>/dev/null' EXIT
  pg_admin "DROP DATABASE IF EXISTS account$year WITH (FORCE)" || exit 1
  pg_admin "DROP DATABASE IF EXISTS account$next_year WITH (FORCE)" || exit 1
  pg_admin "CREATE DATABASE account$year TEMPLATE template0 ENCODING 'UTF8'" || exit 1
  server="$ZAVLIN_TEST_PG_HOST:$ZAVLIN_TEST_PG_PORT"
  # The installation's server login, readable by its owner only.
  ( umask 077
    printf '[server]\nlogin=%s\npassword=%s\nport=%s\n' "$ZAVLIN_TEST_PG_USER" "$ZAVLIN_TEST_PG_PASSWORD" \
      "$ZAVLIN_TEST_PG_PORT" > "$out/home/database.ini" )
fi
printf '%s\n%s\n%s\n' "$server" "$year" "30" > "$out/home/SERVER.txt"
# The base-data workbook the walk loads with the program's tool after the first run.
base_data=""
if [ -n "$tools" ] && python3 "$(dirname "$0")/make_base_data.py" "$out/base_data.xlsx" "مدير"; then
  base_data="$out/base_data.xlsx"
fi

# The login refuses a short-date format without "/": the bare C locale writes "17 Dec 2026".
time_locale="${LC_TIME:-}"
case "${LC_ALL:-${LC_TIME:-${LANG:-C}}}" in
  C|C.*|POSIX|"") time_locale=en_US.UTF-8 ;;
esac

if ! command -v xvfb-run >/dev/null; then
  echo "walk: xvfb-run is missing (Debian package xvfb); scripts/test installs it"
  exit 1
fi
# The walk answers the batch runs' questions through the X server, as a keyboard and mouse do.
if ! command -v xdotool >/dev/null; then
  echo "walk: xdotool is missing (Debian package xdotool); scripts/test installs it"
  exit 1
fi

started=$(date +%s)
# Display numbers are tried from a random start, so that walks of several checkouts on one
# machine do not race for the same one.
timeout 1800 xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 1600x1000x24 -nolisten tcp" \
  env -u LC_ALL ${time_locale:+LC_TIME="$time_locale"} QT_QPA_PLATFORM=xcb ZAVLIN_HOME="$out/home" \
  ZAVLIN_WALK_OUT="$out" WALK_DRIVER="$driver" WALK_TOOLS="$tools" WALK_BASE_DATA="$base_data" \
  sh -c 'LD_PRELOAD="$WALK_DRIVER" "$0"; echo $? > "$ZAVLIN_WALK_OUT/exit-code"' "$program" \
  >"$out/program.log" 2>&1
runner_rc=$?
# The program's own exit code; xvfb-run's (its clean-up, the time-out) only when there is none.
rc="$(cat "$out/exit-code" 2>/dev/null || echo "$runner_rc")"
echo "walk: the program ended with exit code $rc after $(( $(date +%s) - started )) s"

# What was observed, one "screen check" per line.
observed="$out/observed.txt"
{
  [ -f "$out/findings.txt" ] && cut -f1,2 "$out/findings.txt" | tr '\t' ' '
  [ "$rc" -ne 0 ] && echo "zavlin exit-code"
  [ -f "$out/walk.done" ] || echo "walk incomplete"
} | sort -u > "$observed"

listed="$out/listed.txt"
sed -e 's/#.*//' -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' "$known" | grep -v '^$' | sort -u > "$listed"

new="$(comm -23 "$observed" "$listed")"
gone="$(comm -13 "$observed" "$listed")"

summary="$out/findings.md"
{
  echo "# Walk findings"
  echo
  echo "Program exit code: $rc. Screenshots and the full report: $out"
  echo "Run it again with: scripts/test -R '^walk\$' (about four minutes)."
  echo
  if [ -n "$new" ]; then
    echo "## New faults (not in known_faults.txt): the walk fails"
    echo "$new" | sed 's/^/- /'
    echo
  fi
  if [ -n "$gone" ]; then
    echo "## Listed faults that no longer occur (remove them from known_faults.txt): the walk fails"
    echo "$gone" | sed 's/^/- /'
    echo
  fi
  echo "## All observed (screen check)"
  sed 's/^/- /' "$observed"
  echo
  [ -f "$out/report.md" ] && cat "$out/report.md"
  echo
  echo "## Program output"
  echo '```'
  tail -n 40 "$out/program.log"
  echo '```'
} > "$summary"

status=0
if [ -n "$new" ]; then
  status=1
  echo "walk: new faults (screen, check, detail, screenshot):"
  while read -r screen check; do
    if [ -f "$out/findings.txt" ]; then
      awk -F'\t' -v s="$screen" -v c="$check" '$1==s && $2==c { print "  " $1 " " $2 ": " $3 "  [" $4 "]" }' "$out/findings.txt"
    fi
    case "$screen $check" in
      "zavlin exit-code") echo "  zavlin exit-code: the program ended with $rc"; tail -n 20 "$out/program.log" | sed 's/^/    /' ;;
      "walk incomplete") echo "  walk incomplete: the walk did not reach the exit item"; tail -n 20 "$out/program.log" | sed 's/^/    /' ;;
    esac
  done <<< "$new"
fi
if [ -n "$gone" ]; then
  status=1
  echo "walk: listed faults that no longer occur; remove these lines from $known:"
  echo "$gone" | sed 's/^/  /'
fi
echo "walk: report in $summary"
exit $status

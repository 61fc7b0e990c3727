#!/usr/bin/env bash
# Packs this build as scripts/package does (stripped, but with the quicker gzip compression) into
# a folder of its own and checks the package: the files it installs (nothing outside /usr), the
# desktop entry, the dependencies, the manual pages and the version the program prints.
# Usage: check_package.sh BUILD_FOLDER VERSION
set -euo pipefail
build="$1" version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb="$work/out/zavlin_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb:"; ls "$work/out"; cat "$work/cpack.log"; exit 1; }

# The files: the two commands, the sample workbook, the desktop entry, the icon and the manual
# pages, all under /usr; nothing in a user's folder or in /etc.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/zavlin /usr/bin/zavlin-tools /usr/share/zavlin/base-data-sample.xlsx \
  /usr/share/applications/zavlin.desktop /usr/share/icons/hicolor/scalable/apps/zavlin.svg \
  /usr/share/man/man1/zavlin.1.gz /usr/share/man/man1/zavlin-tools.1.gz; do
  grep -qx "$f" "$work/files" || fault "the package lacks $f"
done
grep -v -E '^/(usr(/.*)?)?/?$' "$work/files" | sed 's/^/  /' | grep . && fault "files outside /usr (above)"

dpkg-deb -x "$deb" "$work/root"
desktop="$work/root/usr/share/applications/zavlin.desktop"
desktop-file-validate "$desktop" || fault "desktop-file-validate refuses the desktop entry"
# Persian letters are the UTF-8 sequences that begin with the bytes D8 to DB.
LC_ALL=C grep -q $'^Name=.*[\xd8-\xdb]' "$desktop" || fault "the desktop entry has no Persian name"
LC_ALL=C grep -q $'^Comment=.*[\xd8-\xdb]' "$desktop" || fault "the desktop entry has no Persian comment"
grep -q '^Categories=.*Office;' "$desktop" || fault "the desktop entry is not in the office category"
grep -q '^Exec=zavlin$' "$desktop" || fault "the desktop entry does not start zavlin"
grep -q '^Icon=zavlin$' "$desktop" || fault "the desktop entry names no icon zavlin"

# The dependencies: the run-time libraries found by shlibdeps, the Qt plugins loaded at run time
# and the fonts; the PostgreSQL server only suggested; no build or test package.
depends="$(dpkg-deb -f "$deb" Depends)"
for p in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libsqlite3-0 libpq5 libzint libxlsxwriter libcurl4 \
  libqt6sql6-sqlite libqt6sql6-psql qt6-image-formats-plugins qt6-translations-l10n fonts-noto-core fonts-farsiweb; do
  grep -q "\(^\|, \)$p" <<<"$depends" || fault "Depends names no $p: $depends"
done
if grep -qE '(^|, )postgresql(-[0-9]+)?( |,|$)|-dev\b|gtest|xvfb' <<<"$depends"; then
  fault "Depends names a server, build or test package: $depends"
fi
grep -qE '(^|, )postgresql( |,|$)' <<<"$(dpkg-deb -f "$deb" Suggests)" || fault "the PostgreSQL server is not suggested"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fault "the package's version is not $version"

# The programs: stripped, the version from the one place, the tools' usage.
file "$work/root/usr/bin/zavlin" 2>/dev/null | grep -q 'not stripped' && fault "zavlin is not stripped"
out="$("$work/root/usr/bin/zavlin" --version 2>&1)" || fault "zavlin --version failed"
[ "$out" = "zavlin $version" ] || fault "zavlin --version printed '$out'"
"$work/root/usr/bin/zavlin-tools" --help >"$work/help" 2>&1 || fault "zavlin-tools --help failed"
grep -q 'load-base-data' "$work/help" || fault "zavlin-tools --help names no command"
for page in zavlin zavlin-tools; do
  zcat "$work/root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .*zavlin $version" \
    || fault "the manual page of $page is not of version $version"
done

[ "$faults" -eq 0 ] || { echo "$faults faults in $deb"; exit 1; }
echo "package $deb: $(wc -l <"$work/files") entries, $(du -k "$deb" | cut -f1) KiB; Depends: $depends"

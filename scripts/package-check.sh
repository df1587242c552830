#!/usr/bin/env bash
# Builds the Debian package of the suite, checks its desktop entries, AppStream
# metadata and man pages, installs it on this machine with apt, runs the
# installed programs once (the window programs offscreen, in temporary home and
# XDG folders) and removes the package again.
#
#   bash scripts/package-check.sh            a Release build of the programs in build-package/
#   bash scripts/package-check.sh BUILD_DIR  the programs of an existing build (for CI: build/
#                                            after test-all.sh; the package strips them)
#
# The package lands in BUILD_DIR/package/. Installing needs root (or sudo).
# Needs dpkg-dev, desktop-file-utils, appstream and man-db (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

for tool in cpack dpkg-shlibdeps dpkg-deb desktop-file-validate appstreamcli groff; do
  command -v "$tool" > /dev/null || {
    echo "package-check: $tool is missing (bash scripts/install-deps.sh installs it)" >&2
    exit 2
  }
done

fail() {
  echo "package-check: FAILED: $*" >&2
  exit 1
}
step() { echo "== $*"; }

PROGRAMS=(quorrel quorrel-slideshow glyphon glyphon-encode varnel)
if [ $# -eq 0 ]; then
  BUILD_DIR=$ROOT/build-package
  step "configuring a Release build in $BUILD_DIR"
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORREL_BUILD_TESTS=OFF > /dev/null
else
  BUILD_DIR=$(cd "$1" && pwd)
fi
step "building the programs"
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" --target "${PROGRAMS[@]}" quorrel_templates

step "making the package"
rm -rf "$BUILD_DIR/package"
(cd "$BUILD_DIR" && cpack -G DEB -B "$BUILD_DIR/package" > "$BUILD_DIR/cpack.log") ||
  { cat "$BUILD_DIR/cpack.log" >&2; fail "cpack"; }
debs=("$BUILD_DIR"/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "cpack made no single .deb in $BUILD_DIR/package"; fi
DEB=${debs[0]}
echo "$(basename "$DEB"): $(du -h "$DEB" | cut -f1)"
dpkg-deb --field "$DEB" Package Version Architecture Installed-Size Depends Recommends Suggests

WORK=$(mktemp -d)
cleanup() { rm -rf "$WORK"; }
trap cleanup EXIT

step "checking the package's files"
dpkg-deb -x "$DEB" "$WORK/root"
share=$WORK/root/usr/share
for p in "${PROGRAMS[@]}"; do
  [ -x "$WORK/root/usr/bin/$p" ] || fail "/usr/bin/$p is not in the package"
  [ -f "$share/man/man1/$p.1.gz" ] || fail "the man page $p.1 is not in the package"
  warnings=$(zcat "$share/man/man1/$p.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -wall 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "the man page $p.1 has warnings: $warnings"
done
for f in css/jasphp.txt css/js_left.txt css/index.txt manual/manual_22-07-12.htm manual/varnel_help.htm; do
  [ -f "$share/quorrel-suite/$f" ] || fail "/usr/share/quorrel-suite/$f is not in the package"
done
for app in Quorrel Glyphon Varnel; do
  id=org.quorrelsuite.$app
  desktop-file-validate "$share/applications/$id.desktop" || fail "$id.desktop is not valid"
  appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "$id.metainfo.xml is not valid"
  [ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "the scalable icon of $app is missing"
  for size in 16 32 48 64 128 256; do
    [ -f "$share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "the ${size}px icon of $app is missing"
  done
done

step "installing with apt"
if dpkg-query -W -f='${Status}' quorrel-suite 2> /dev/null | grep -q "install ok installed"; then
  $SUDO apt-get remove -y -q quorrel-suite > /dev/null
fi
# without the recommended packages: what Depends names must be enough to run
$SUDO apt-get install -y -q --no-install-recommends "$DEB"
installed=yes
remove_package() {
  if [ "${installed:-}" = yes ]; then
    step "removing the package"
    $SUDO apt-get remove -y -q quorrel-suite > /dev/null
    installed=no
  fi
  cleanup
}
trap remove_package EXIT
for p in "${PROGRAMS[@]}"; do
  [ "$(command -v "$p")" = "/usr/bin/$p" ] || fail "$p is not found as /usr/bin/$p on PATH"
done
for app in Quorrel Glyphon Varnel; do
  [ -f /usr/share/applications/org.quorrelsuite.$app.desktop ] || fail "$app is not in the desktop's menu"
done

step "running the installed programs"
# a user of their own: home, XDG folders and the runtime folder (the programs'
# single-instance sockets) are temporary, and there is no display
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache
export XDG_RUNTIME_DIR=$WORK/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$WORK"

version=$(/usr/bin/quorrel-slideshow --version)
echo "$version"
[ "$version" = "quorrel-slideshow $(dpkg-deb --field "$DEB" Version)" ] || fail "quorrel-slideshow --version said '$version'"

out=$(timeout 120 /usr/bin/quorrel --smoke-test 2>&1) || fail "quorrel --smoke-test: $out"
echo "$out"
grep -q "^main window: " <<< "$out" || fail "quorrel showed no main window"
out=$(timeout 120 /usr/bin/glyphon --smoke-test 2>&1) || fail "glyphon --smoke-test: $out"
echo "$out"
out=$(timeout 120 /usr/bin/varnel --smoke-test 2>&1) || fail "varnel --smoke-test: $out"
echo "$out"
grep -q "^Varnel ver\." <<< "$out" || fail "varnel showed no main window"

# a separator from the command line, and a picture through the encoder
separator=$(timeout 120 /usr/bin/glyphon --export-text 'Day Two\nat the Lake') || fail "glyphon --export-text"
[ -s "$separator" ] || fail "glyphon --export-text wrote no picture"
echo "separator: $separator"
show=$WORK/site/slideshow/Lake/
mkdir -p "$show/_layout"
printf 'P6\n16 16\n255\n' > picture.ppm
head -c 768 /dev/zero | tr '\0' '\200' >> picture.ppm
/usr/bin/glyphon-encode -q 90 picture.ppm "$show/a.jpg" || fail "glyphon-encode"

# A slideshow made from the installed templates; the program folder /usr/bin
# holds none, so a repair that restores a style file shows they were found in
# /usr/share/quorrel-suite.
step "a slideshow saved with the installed templates"
/usr/bin/python3 - "$show" /usr/share/quorrel-suite/css/ << 'EOF'
import shutil, sys
show, css = sys.argv[1], sys.argv[2]
def text(name):
    with open(css + name, encoding="cp1252", newline="") as f:
        return f.read()
def write(name, content):
    with open(show + name, "w", encoding="cp1252", newline="") as f:
        f.write(content)
php = text("jasphp.txt")
for key, value in {"ProtectedInfo": "", "CharacterSet": "UTF-8", "SlideshowTitle": "Lake",
                   "ColCssPath": "_layout/jas_1-col.css", "GradientImage": "Img=gradient.jpg",
                   "BackgroundGradient": "Bgr=background_gradient.jpg", "PageSubTitle": "",
                   "CopyrightInfo": "", "IEcss": "_layout/ie.css"}.items():
    php = php.replace("\u00a7" + key + "\u00a7", value)
write("_jas.php", php)
write("_jas.js", text("js_left.txt") + '["a.jpg","By the lake"]\r\n' + text("js_right.txt"))
for n in range(1, 8):
    shutil.copy(css + "jas_%d-col.css" % n, show + "_layout/")
shutil.copy(css + "background_gradient.jpg", show + "_layout/")
shutil.copy(css + "fonts.txt", show + "_layout/fonts.css")
shutil.copy(css + "ie.txt", show + "_layout/ie.css")
EOF
echo "/* changed here */" >> "$show/_layout/jas_3-col.css"
/usr/bin/quorrel-slideshow save "$show" --repair || fail "quorrel-slideshow save --repair"
cmp "$show/_layout/jas_3-col.css" /usr/share/quorrel-suite/css/jas_3-col.css ||
  fail "the repaired style file is not the installed template"
[ -f "$show/index.htm" ] || fail "the save wrote no index.htm"
/usr/bin/quorrel-slideshow check "$show" || fail "quorrel-slideshow check after the save"

remove_package
trap - EXIT
[ ! -e /usr/bin/quorrel ] || fail "/usr/bin/quorrel is left after the removal"
echo "package-check: all good ($(basename "$DEB"))"

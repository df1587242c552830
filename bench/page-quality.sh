#!/usr/bin/env bash
# The published slideshow page next to a static gallery generator (thumbsup),
# in one run:
#
#   1. 500 photo-like test pictures in a work folder below ${TMPDIR:-/tmp}:
#      twelve distinct ones (6 landscape 1600x1067, 6 portrait 1067x1600,
#      365-543 KB each), each under many names;
#   2. a new 3-column slideshow of them (bench/new_slideshow_bench: the New
#      Slideshow window's steps), saved by `quorrel-slideshow save`, which
#      makes the page thumbnails in _thumbs/ and the display copies in
#      _display/ and _display2x/;
#   3. a thumbsup gallery of the same pictures;
#   4. both served by `php -S` on loopback and measured by Lighthouse, five
#      runs each, mobile and desktop, medians printed side by side with the
#      goals and whether they are met, then the audits our page fails;
#   5. our page's HTML, script and style files as a server that compresses
#      sends them (gzip -9), the pictures headless Chromium fetches on a
#      390x844 phone of 3 device pixels per CSS pixel and on a 1400x900
#      screen of 1, and axe-core's WCAG 2.1 A and AA violations in both;
#   6. the speed of the page thumbnails: the save of a 1,000-picture slideshow
#      of 12 MP pictures (which makes the thumbnails and the display copies)
#      against vipsthumbnail making the same thumbnails and display copies on
#      every processor, then a second save of the unchanged slideshow.
#
# PAGE_QUALITY_PICTURES sets the number of pictures of parts 1-5 (500).
#      --skip-1000 (or PAGE_QUALITY_SKIP_1000=1) leaves this part out.
#
# Run from anywhere after `cmake --build build`:
#
#   bash bench/page-quality.sh [--skip-1000] [--keep]
#
# --keep keeps the work folder (pictures, gallery, Lighthouse reports).
# Lighthouse 12.8.2, thumbsup 2.18.0 and axe-core (the version the page tests
# pin in tests/browser/package.json) are installed once with npm into
# ${XDG_CACHE_HOME:-$HOME/.cache}/quorrel-bench; missing Debian packages are
# installed when run as root, otherwise named. Figures are printed, never
# judged by the exit status: it is 0 whether goals are met or not.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${QUORREL_BIN:-$repo/build/bin}
runs=${PAGE_QUALITY_RUNS:-5} # fewer for a quick look at the page
pictures=${PAGE_QUALITY_PICTURES:-500}
skip_1000=${PAGE_QUALITY_SKIP_1000:-0}
keep=0
for arg in "$@"; do
    case $arg in
    --skip-1000) skip_1000=1 ;;
    --keep) keep=1 ;;
    -h | --help)
        sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "page-quality.sh: unknown argument: $arg (try --help)" >&2
        exit 2
        ;;
    esac
done

started=$(date +%s)
die() {
    echo "page-quality.sh: $*" >&2
    exit 1
}
say() { printf '\n== %s\n' "$*"; }
now() { date +%s.%N; }
# seconds between two readings of now()
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

[[ -x $bin/quorrel-slideshow && -x $bin/new_slideshow_bench ]] ||
    die "build first: cmake --build build (needs $bin/quorrel-slideshow and $bin/new_slideshow_bench)"

# ---------------------------------------------------------------------------
# Tools. Each command with the Debian package that brings it.
tools=(
    convert:imagemagick identify:imagemagick php:php-cli chromium:chromium
    node:nodejs npm:npm jq:jq curl:curl
    gm:graphicsmagick exiftool:libimage-exiftool-perl ffmpeg:ffmpeg # thumbsup's
    make:make g++:g++ python3:python3                                # better-sqlite3's build
    vipsthumbnail:libvips-tools
)
missing=()
for t in "${tools[@]}"; do
    command -v "${t%%:*}" >/dev/null || missing+=("${t#*:}")
done
if ((${#missing[@]})); then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
    if ((EUID == 0)); then
        say "installing ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        die "missing Debian packages; install them with: sudo apt-get install ${missing[*]}"
    fi
fi
export CHROME_PATH=${CHROME_PATH:-/usr/bin/chromium}

# Lighthouse and thumbsup, pinned, in one npm folder of the cache. thumbsup
# 2.18.0 asks for better-sqlite3 ^9.1.1, which resolves to 9.6.0 (the last 9.x):
# it runs on Node 20 (13.x would crash there), so no override is needed. npm
# 11 does not run install scripts by default, so its native part is built
# here from source, against the installed Node's headers.
npm_dir=${XDG_CACHE_HOME:-$HOME/.cache}/quorrel-bench/npm
mkdir -p "$npm_dir"
[[ -f $npm_dir/package.json ]] || echo '{ "name": "quorrel-bench-tools", "private": true }' >"$npm_dir/package.json"
lighthouse=$npm_dir/node_modules/.bin/lighthouse
thumbsup=$npm_dir/node_modules/.bin/thumbsup
# installed PACKAGE VERSION: whether that version is the one in the folder
installed() { [[ $(jq -r .version "$npm_dir/node_modules/$1/package.json" 2>/dev/null) == "$2" ]]; }
if ! installed lighthouse 12.8.2; then
    say "installing Lighthouse 12.8.2 into $npm_dir"
    (cd "$npm_dir" && npm i -E --no-audit --no-fund lighthouse@12.8.2)
fi
if ! installed thumbsup 2.18.0; then
    say "installing thumbsup 2.18.0 into $npm_dir"
    (cd "$npm_dir" && npm i -E --no-audit --no-fund thumbsup@2.18.0)
fi
axe_version=$(jq -r '.devDependencies["axe-core"]' "$repo/tests/browser/package.json")
if ! installed axe-core "$axe_version"; then
    say "installing axe-core $axe_version into $npm_dir"
    (cd "$npm_dir" && npm i -E --no-audit --no-fund "axe-core@$axe_version")
fi
if ! (cd "$npm_dir" && node -e 'new (require("better-sqlite3"))(":memory:")' 2>/dev/null); then
    say "building better-sqlite3 from source (a few minutes)"
    (cd "$npm_dir" && npm rebuild better-sqlite3 --build-from-source)
fi

# ---------------------------------------------------------------------------
# The work folder and what runs in it: the servers are ended on every way out.
work=$(mktemp -d "${TMPDIR:-/tmp}/page-quality.XXXXXX")
servers=()
cleanup() {
    local pid
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if ((keep)); then
        echo "work folder kept: $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# serve DIR: starts `php -S` on a free loopback port for DIR; sets $port
serve() {
    local dir=$1 log pid
    log=$work/php-$(basename "$dir").log
    for _ in $(seq 20); do
        port=$((20000 + RANDOM % 20000))
        # a port something answers on is taken
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
        php -S "127.0.0.1:$port" -t "$dir" >"$log" 2>&1 &
        pid=$!
        for _ in $(seq 50); do
            if curl -s -o /dev/null "http://127.0.0.1:$port/"; then
                servers+=("$pid")
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break # it could not listen: another port
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    die "no free port for php -S (last log: $log)"
}

# ---------------------------------------------------------------------------
# 1. The test pictures: plasma for the shapes and colours, Gaussian noise for
# the grain, the JPEG quality chosen so that each lands in 365-543 KB.
# make_photo FILE WIDTH HEIGHT SEED
make_photo() {
    local file=$1 base=$work/base.miff quality=90 size
    convert -size "${2}x$3" -seed "$4" plasma:fractal -blur 0x1.5 -attenuate 0.4 +noise Gaussian "$base"
    while ((quality >= 50 && quality <= 98)); do
        convert "$base" -quality "$quality" "$file"
        size=$(stat -c %s "$file")
        if ((size < 365000)); then
            quality=$((quality + 2))
        elif ((size > 543000)); then
            quality=$((quality - 3))
        else
            rm -f "$base"
            return 0
        fi
    done
    die "no JPEG quality puts $file in 365-543 KB"
}

say "making 12 test pictures in $work/distinct and $pictures names for them in $work/photos"
mkdir "$work/distinct" "$work/photos"
for i in 1 2 3 4 5 6; do
    make_photo "$work/distinct/landscape_$i.jpg" 1600 1067 "$i"
    make_photo "$work/distinct/portrait_$i.jpg" 1067 1600 "$((i + 10))"
done
stat -c '%n %s' "$work/distinct"/*.jpg | awk '{ n = split($1, p, "/"); printf "  %-18s %4d KB\n", p[n], $2 / 1000 }'
# the names are links; the import below and thumbsup make their own copies
mapfile -t distinct < <(ls "$work/distinct"/*.jpg)
for i in $(seq "$pictures"); do
    ln "${distinct[$(((i - 1) % ${#distinct[@]}))]}" "$work/photos/$(printf 'photo_%04d.jpg' "$i")"
done

# 2. Our page: a new 3-column slideshow, then its first save.
say "slideshow"
"$bin/new_slideshow_bench" "$work/slideshow" 3 "$work/photos"/*.jpg
"$bin/quorrel-slideshow" save "$work/slideshow"

# 3. The gallery of the same pictures, with thumbsup's defaults.
say "thumbsup gallery"
"$thumbsup" --input "$work/photos" --output "$work/gallery" --log info \
    --log-file "$work/thumbsup.log" >"$work/thumbsup.out" 2>&1 ||
    die "thumbsup failed; see $work/thumbsup.log (run with --keep to keep it)"
echo "$work/gallery: $(find "$work/gallery" -type f | wc -l) files"

# 4. Both served, five Lighthouse runs of each page on each form factor, the
# runs of the two pages taking turns so that a busy moment of the machine
# falls on both alike.
serve "$work/slideshow"
ours_url=http://127.0.0.1:$port/_jas.php
serve "$work/gallery"
theirs_url=http://127.0.0.1:$port/index.html
say "Lighthouse: $runs runs each, $ours_url and $theirs_url"
mkdir "$work/reports"
chrome_flags="--headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
chrome_flags+=" --disable-background-networking --disable-component-update --disable-sync"
# lighthouse_run URL REPORT [LIGHTHOUSE OPTION...]: one run in a fresh browser profile
lighthouse_run() {
    local url=$1 report=$2 profile
    shift 2
    profile=$(mktemp -d "$work/profile.XXXXXX")
    if ! "$lighthouse" "$url" "$@" --quiet --output=json --output-path="$report" \
        --chrome-flags="$chrome_flags --user-data-dir=$profile" >"$report.log" 2>&1; then
        cat "$report.log" >&2
        die "Lighthouse failed on $url"
    fi
    rm -rf "$profile"
}
for run in $(seq "$runs"); do
    for form in mobile desktop; do
        preset=()
        [[ $form == desktop ]] && preset=(--preset=desktop)
        lighthouse_run "$ours_url" "$work/reports/ours-$form-$run.json" "${preset[@]}"
        lighthouse_run "$theirs_url" "$work/reports/thumbsup-$form-$run.json" "${preset[@]}"
        printf '  run %d %-7s  performance %3s / %3s\n' "$run" "$form" \
            "$(jq '.categories.performance.score * 100 | round' "$work/reports/ours-$form-$run.json")" \
            "$(jq '.categories.performance.score * 100 | round' "$work/reports/thumbsup-$form-$run.json")"
    done
done

# over_runs median|worst PAGE FORM EXPRESSION: the median (or the highest)
# over the runs of a jq expression on the reports; null when an audit gave no value
over_runs() {
    local pick='sort | .[length / 2 | floor]'
    [[ $1 == worst ]] && pick=max
    jq -s "map($4) | if any(. == null) then null else $pick end" "$work/reports/$2-$3-"*.json
}
# key|title|median or worst|jq expression. A layout shift may come in some
# runs only (a race with the pictures' loading): its worst run is shown too.
metrics=(
    "bytes|bytes loaded (KiB)|median|.audits[\"total-byte-weight\"].numericValue / 1024 | round"
    "performance|performance score|median|.categories.performance.score * 100 | round"
    "lcp|largest contentful paint (s)|median|.audits[\"largest-contentful-paint\"].numericValue / 10 | round / 100"
    "cls|cumulative layout shift|median|.audits[\"cumulative-layout-shift\"].numericValue * 1000 | round / 1000"
    "cls_worst|  the same, worst run|worst|.audits[\"cumulative-layout-shift\"].numericValue * 1000 | round / 1000"
    "accessibility|accessibility score|median|.categories.accessibility.score * 100 | round"
    "legible|text >= 12 px (%)|median|.audits[\"font-size\"] | if .scoreDisplayMode == \"notApplicable\" then null else (.displayValue // \"\" | capture(\"(?<p>[0-9.]+)%\").p | tonumber) end"
    "unsized|images without width/height|median|.audits[\"unsized-images\"].details.items // [] | length"
    "machine|machine speed (benchmark index)|median|.environment.benchmarkIndex | round"
)
declare -A figure
for m in "${metrics[@]}"; do
    IFS='|' read -r key _ how expr <<<"$m"
    for page in ours thumbsup; do
        for form in mobile desktop; do
            figure[$key.$page.$form]=$(over_runs "$how" "$page" "$form" "$expr")
        done
    done
done

say "medians of $runs runs"
printf '%-30s %21s   %21s\n' "" "------- mobile ------" "------ desktop ------"
printf '%-30s %10s %10s   %10s %10s\n' "" ours thumbsup ours thumbsup
for m in "${metrics[@]}"; do
    IFS='|' read -r key title _ _ <<<"$m"
    row=()
    for form in mobile desktop; do
        for page in ours thumbsup; do
            value=${figure[$key.$page.$form]}
            # the share of legible text is a mobile figure only
            [[ $value == null || ($key == legible && $form == desktop) ]] && value=-
            row+=("$value")
        done
    done
    printf '%-30s %10s %10s   %10s %10s\n' "$title" "${row[@]}"
done

# goal DESCRIPTION CONDITION...: prints the goal as met or MISSED (never fails the run)
goal() {
    local what=$1
    shift
    if "$@"; then
        printf '  %-64s met\n' "$what"
    else
        printf '  %-64s MISSED\n' "$what"
    fi
}
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
ge() { le "$2" "$1"; }
say "goals"
for form in mobile desktop; do
    ours_bytes=${figure[bytes.ours.$form]} theirs_bytes=${figure[bytes.thumbsup.$form]}
    ours_perf=${figure[performance.ours.$form]} theirs_perf=${figure[performance.thumbsup.$form]}
    goal "$form: bytes $ours_bytes KiB <= 0.8 x thumbsup's $theirs_bytes KiB" \
        le "$ours_bytes" "$(awk -v t="$theirs_bytes" 'BEGIN { print 0.8 * t }')"
    goal "$form: performance $ours_perf >= thumbsup's $theirs_perf" ge "$ours_perf" "$theirs_perf"
    goal "$form: performance $ours_perf >= 95" ge "$ours_perf" 95
    goal "$form: cumulative layout shift 0 in every run (worst ${figure[cls_worst.ours.$form]})" \
        le "${figure[cls_worst.ours.$form]}" 0
    goal "$form: accessibility ${figure[accessibility.ours.$form]} = 100" ge "${figure[accessibility.ours.$form]}" 100
done

# What Lighthouse holds against our page, from the run with the median
# performance score of each form factor: every scored audit below 0.9, lowest first.
say "audits our page fails (the median run of each form factor)"
for form in mobile desktop; do
    report=$(for r in "$work/reports/ours-$form-"*.json; do
        printf '%s %s\n' "$(jq '.categories.performance.score' "$r")" "$r"
    done | sort -n | awk -v n="$runs" 'NR == int(n / 2) + 1 { print $2 }')
    echo "  $form ($(basename "$report")):"
    jq -r '.audits | to_entries | map(.value | select(.score != null and .score < 0.9
            and (.scoreDisplayMode | IN("binary", "numeric", "metricSavings"))))
        | sort_by(.score) | .[] | "    \(.score | tostring | .[0:4] | . + "    " | .[0:5]) \(.title)"
            + (if .displayValue then " (\(.displayValue))" else "" end)' "$report"
done

# ---------------------------------------------------------------------------
# 5. What our page loads before its first picture, as a server that
# compresses sends it; the pictures a phone and a desktop screen fetch; axe-core.
say "our page's HTML, script and style before the first picture (gzip -9, as a compressing server sends them)"
ours_base=${ours_url%_jas.php}
style=$(curl -s "$ours_url" | grep -o '_layout/jas_[0-9]-col\.css' | head -1)
packed_total=0
for file in _jas.php _jas.js "$style" _layout/fonts.css; do
    raw=$(curl -s "$ours_base$file" | wc -c)
    packed=$(curl -s "$ours_base$file" | gzip -9 | wc -c)
    printf '  %-24s %8d bytes %8d gzip -9\n' "$file" "$raw" "$packed"
    packed_total=$((packed_total + packed))
done
printf '  %-24s %8s       %8d gzip -9\n' "together" "" "$packed_total"

# probe WIDTH HEIGHT SCALE: our page in a frame of that size (a real viewport,
# which a headless window cannot be made as narrow as) at that many device
# pixels per CSS pixel; prints what it found as JSON: the pictures fetched, the
# main picture's file, axe-core's violations with the show running and stopped
cp "$npm_dir/node_modules/axe-core/axe.min.js" "$work/slideshow/_axe.js"
cat >"$work/slideshow/_bench_probe.htm" <<'PROBE'
<!DOCTYPE html>
<html><head><meta charset="UTF-8"></head><body style="margin:0">
<script>
var size = location.hash.substring(1).split("x");
var frame = document.createElement("iframe");
frame.style.cssText = "border:0;width:" + size[0] + "px;height:" + size[1] + "px";
frame.src = "_jas.php";
document.body.appendChild(frame);
function done(value) {
	var out = document.createElement("pre");
	out.id = "probe";
	out.textContent = JSON.stringify(value);
	document.body.appendChild(out);
}
frame.addEventListener("load", function () {
	var win = frame.contentWindow, doc = frame.contentDocument, r = {violations: []};
	var rules = {runOnly: {type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]}};
	win.setTimeout(function () {
		var base = win.location.href.replace(/[^\/]*$/, "");
		r.main = doc.getElementById("jas_image").currentSrc.substring(base.length);
		r.fetched = win.performance.getEntriesByType("resource").map(function (e) { return e.name; })
			.filter(function (name) { return name.indexOf(base) === 0 && /\.jpe?g$/i.test(name); })
			.map(function (name) { return decodeURIComponent(name.substring(base.length)); });
		var tag = doc.createElement("script");
		tag.src = "_axe.js";
		tag.onload = function () {
			win.JaS.startSlideshow();
			win.axe.run(doc, rules).then(function (running) {
				win.JaS.stopSlideshow();
				win.axe.run(doc, rules).then(function (stopped) {
					running.violations.concat(stopped.violations).forEach(function (v) {
						r.violations.push(v.id + " (" + v.nodes.length + ")");
					});
					done(r);
				});
			});
		};
		doc.head.appendChild(tag);
	}, 3000);
});
</script></body></html>
PROBE
probe() {
    local profile
    profile=$(mktemp -d "$work/profile.XXXXXX")
    chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
        --no-first-run --disable-sync --user-data-dir="$profile" --window-size=1500,1000 \
        --force-device-scale-factor="$3" --virtual-time-budget=15000 --dump-dom \
        "${ours_base}_bench_probe.htm#$1x$2" 2>/dev/null |
        sed -n 's/.*<pre id="probe">\(.*\)<\/pre>.*/\1/p' | sed 's/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g'
    rm -rf "$profile"
}
# widest FILE...: the greatest width in pixels of the files (of the slideshow folder)
widest() {
    local file w max=0
    for file in "$@"; do
        w=$(identify -format '%w' "$work/slideshow/$file[0]" 2>/dev/null || echo 0)
        ((w > max)) && max=$w
    done
    echo "$max"
}
say "pictures fetched and accessibility (headless Chromium, axe-core $axe_version)"
declare -A seen
for screen in "phone:390:844:3" "desktop:1400:900:1"; do
    IFS=: read -r name width height scale <<<"$screen"
    found=$(probe "$width" "$height" "$scale")
    [[ -n $found ]] || die "the $name probe gave nothing"
    mapfile -t fetched < <(jq -r '.fetched[]' <<<"$found" | sort -u)
    seen[$name.main]=$(jq -r .main <<<"$found")
    seen[$name.widest]=$(widest "${fetched[@]}")
    seen[$name.violations]=$(jq -r '.violations | length' <<<"$found")
    printf '  %-8s %4dx%d at %dx: %d pictures fetched, the widest %d px; main picture %s\n' "$name" "$width" \
        "$height" "$scale" "${#fetched[@]}" "${seen[$name.widest]}" "${seen[$name.main]}"
    jq -r '.violations[] | "    axe-core: " + .' <<<"$found"
done
rm -f "$work/slideshow/_axe.js" "$work/slideshow/_bench_probe.htm"

say "goals of the page's second step"
goal "a slideshow of $pictures photos; mobile performance ${figure[performance.ours.mobile]} >= 95" \
    ge "${figure[performance.ours.mobile]}" 95
goal "mobile accessibility ${figure[accessibility.ours.mobile]} = 100" ge "${figure[accessibility.ours.mobile]}" 100
goal "mobile layout shift 0 in every run (worst ${figure[cls_worst.ours.mobile]})" \
    le "${figure[cls_worst.ours.mobile]}" 0
goal "HTML, script and style before the first picture $packed_total bytes gzipped <= 60 KB" \
    le "$packed_total" 60000
goal "390x844 at 3x: no picture fetched wider than 1,500 px (widest ${seen[phone.widest]})" \
    le "${seen[phone.widest]}" 1500
goal "1400x900 at 1x: the main picture is the 1x copy (${seen[desktop.main]})" \
    test "${seen[desktop.main]#_display/}" != "${seen[desktop.main]}"
goal "axe-core: 0 violations, both layouts, running and stopped (${seen[phone.violations]} + ${seen[desktop.violations]})" \
    test "$((seen[phone.violations] + seen[desktop.violations]))" -eq 0

# ---------------------------------------------------------------------------
# 6. The thumbnail speed: 1,000 pictures of 12 MP (twelve distinct ones, each
# copied to many names: real copies, as the import copies them), our page
# thumbnails and display copies made by the first save against vipsthumbnail
# making the same 128x88 thumbnails (at our JPEG quality, 80), 710x530
# display copies (at 85) and 1420x1060 ones (at 75) over all processors; then
# the save of the unchanged
# slideshow, which has nothing to make.
if ((skip_1000)); then
    say "thumbnail speed: skipped (--skip-1000)"
else
    for server in "${servers[@]}"; do kill "$server" 2>/dev/null || true; done
    say "thumbnail speed: making 12 pictures of 4000x3000 and 1,000 names for them"
    mkdir "$work/big-sources" "$work/big-names" "$work/vips" "$work/vips-display" "$work/vips-display2x"
    for i in $(seq 12); do
        convert -size 1000x750 -seed "$((i + 100))" plasma:fractal -blur 0x1 -resize '4000x3000!' \
            -attenuate 0.4 +noise Gaussian -quality 88 "$work/big-sources/source_$i.jpg"
    done
    # the names are links; the import below makes the real copies
    for i in $(seq 1000); do
        ln "$work/big-sources/source_$(((i - 1) % 12 + 1)).jpg" "$work/big-names/$(printf 'picture_%04d.jpg' "$i")"
    done
    "$bin/new_slideshow_bench" "$work/big" 3 "$work/big-names"/*.jpg
    rm -rf "$work/big-names"
    du -sh "$work/big" | awk '{ print "  " $1 " of pictures" }'
    sync

    t0=$(now)
    "$bin/quorrel-slideshow" save "$work/big" | sed 's/^/  /'
    t1=$(now)
    ours=$(elapsed "$t0" "$t1")

    t0=$(now)
    find "$work/big" -maxdepth 1 -name '*.jpg' -print0 |
        xargs -0 -n 16 -P "$(nproc)" vipsthumbnail --size 128x88 --smartcrop centre -o "$work/vips/%s.jpg[Q=80]"
    t1=$(now)
    vips_thumbs=$(elapsed "$t0" "$t1")
    echo "  vipsthumbnail made $(find "$work/vips" -name '*.jpg' | wc -l) thumbnails"
    t0=$(now)
    find "$work/big" -maxdepth 1 -name '*.jpg' -print0 |
        xargs -0 -n 16 -P "$(nproc)" vipsthumbnail --size '710x530>' -o "$work/vips-display/%s.jpg[Q=85]"
    t1=$(now)
    vips_copies=$(elapsed "$t0" "$t1")
    echo "  vipsthumbnail made $(find "$work/vips-display" -name '*.jpg' | wc -l) display copies"
    t0=$(now)
    find "$work/big" -maxdepth 1 -name '*.jpg' -print0 |
        xargs -0 -n 16 -P "$(nproc)" vipsthumbnail --size '1420x1060>' -o "$work/vips-display2x/%s.jpg[Q=75]"
    t1=$(now)
    vips_copies2x=$(elapsed "$t0" "$t1")
    echo "  vipsthumbnail made $(find "$work/vips-display2x" -name '*.jpg' | wc -l) display copies at twice the area"
    vips=$(awk -v a="$vips_thumbs" -v b="$vips_copies" -v c="$vips_copies2x" 'BEGIN { printf "%.2f", a + b + c }')

    t0=$(now)
    "$bin/quorrel-slideshow" save "$work/big" | sed 's/^/  /'
    t1=$(now)
    again=$(elapsed "$t0" "$t1")
    rm -rf "$work/big" "$work/big-sources" "$work/vips" "$work/vips-display" "$work/vips-display2x"

    say "thumbnail speed, 1,000 pictures of 12 MP on $(nproc) processor(s)"
    printf '  %-44s %8s s\n' "our save (thumbnails and display copies)" "$ours"
    printf '  %-44s %8s s\n' "vipsthumbnail 128x88, xargs -P$(nproc)" "$vips_thumbs"
    printf '  %-44s %8s s\n' "vipsthumbnail 710x530, xargs -P$(nproc)" "$vips_copies"
    printf '  %-44s %8s s\n' "vipsthumbnail 1420x1060, xargs -P$(nproc)" "$vips_copies2x"
    printf '  %-44s %8s s\n' "vipsthumbnail, all three" "$vips"
    ratio=$(awk -v a="$ours" -v b="$vips" 'BEGIN { printf "%.2f", a / b }')
    goal "ours / vips = $ratio <= 1.00" le "$ratio" 1.00
    goal "second save of the unchanged slideshow: $again s < 0.2 s" awk -v a="$again" 'BEGIN { exit !(a < 0.2) }'
fi

say "done in $(($(date +%s) - started)) s"

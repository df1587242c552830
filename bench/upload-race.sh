#!/usr/bin/env bash
# The slideshow upload (quorrel-slideshow upload) raced against lftp and
# rclone, in one run:
#
#   1. a slideshow of 100 photo-like pictures of about 130 KB (saved by
#      `quorrel-slideshow save`, so with its page thumbnails and display
#      copies), in a work folder below ${TMPDIR:-/tmp};
#   2. FTP: one pyftpdlib server (tests/support/ftp_test_server.py) whose
#      every reply comes 25 ms late, as a distant server's does. Each of
#        ours      quorrel-slideshow upload (its default connections)
#        lftp      lftp -e 'mirror -R --parallel=3'
#        rclone    rclone sync --transfers 3
#      sends the slideshow folder into a folder of its own there: the first
#      upload, an upload with nothing changed, and one after 10 pictures were
#      edited under their names (other bytes, the same size). The times and
#      our ratios against each peer are printed with the goals;
#   3. SFTP: the same three steps, ours against rclone sync, to one OpenSSH
#      sshd on loopback (run as root; skipped otherwise).
#
# Every upload is checked: afterwards the server holds the local files byte
# for byte. Run from anywhere after `cmake --build build`:
#
#   bash bench/upload-race.sh [--connections N] [--delay SECONDS] [--keep]
#
# --connections sets ours (default: the program's setting), --delay the
# server's reply delay (0.025), --keep keeps the work folder. Figures are
# printed, never judged by the exit status.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${QUORREL_BIN:-$repo/build/bin}
connections=""
delay=0.025
keep=0
while (($#)); do
    case $1 in
    --connections) connections=$2; shift ;;
    --delay) delay=$2; shift ;;
    --keep) keep=1 ;;
    -h | --help)
        sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "upload-race.sh: unknown argument: $1 (try --help)" >&2
        exit 2
        ;;
    esac
    shift
done

die() {
    echo "upload-race.sh: $*" >&2
    exit 1
}
say() { printf '\n== %s\n' "$*"; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "met" : "MISSED" }'; }

[[ -x $bin/quorrel-slideshow && -x $bin/new_slideshow_bench ]] ||
    die "build first: cmake --build build (needs $bin/quorrel-slideshow and $bin/new_slideshow_bench)"
tools=(convert:imagemagick lftp:lftp rclone:rclone /usr/bin/python3:python3-pyftpdlib ssh-keygen:openssh-client)
missing=()
for t in "${tools[@]}"; do
    command -v "${t%%:*}" >/dev/null || missing+=("${t#*:}")
done
/usr/bin/python3 -c 'import pyftpdlib' 2>/dev/null || missing+=(python3-pyftpdlib)
if ((${#missing[@]})); then
    if ((EUID == 0)); then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
    else
        die "install first: ${missing[*]}"
    fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/upload-race.XXXXXX")
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    if ((keep)); then echo "work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Ours runs as a user of its own: its settings, data and caches in the work folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data \
    XDG_CACHE_HOME=$work/home/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/quorrel-suite" "$XDG_CACHE_HOME"
slideshow=$HOME/_WEB_DESIGN/site/show

say "making 100 pictures of about 130 KB"
mkdir -p "$work/photos"
for i in $(seq -w 1 100); do
    convert -size 960x640 -seed "$((10#$i))" plasma:fractal -blur 0x1.2 -attenuate 0.3 +noise Gaussian \
        -quality 82 "$work/photos/photo_$i.jpg" &
    (($((10#$i)) % 4 == 0)) && wait
done
wait
mkdir -p "$(dirname "$slideshow")"
"$bin/new_slideshow_bench" "$slideshow" 3 "$work/photos"/*.jpg >/dev/null
"$bin/quorrel-slideshow" save "$slideshow" >/dev/null
files=$(find "$slideshow" -type f | wc -l)
bytes=$(du -sb "$slideshow" | cut -f1)
echo "  $files files, $((bytes / 1000)) KB (pictures, _thumbs/, _display/, _layout/, page and script)"
printf 'upload-secret\nupload-secret\n' | "$bin/quorrel-slideshow" set-upload-password >/dev/null

# edit10: other bytes in the middle of the first 10 pictures, the same size
edits=0
edit10() {
    edits=$((edits + 1))
    for f in $(ls "$slideshow"/photo_*.jpg | head -10); do
        size=$(stat -c %s "$f")
        printf 'edit%04d' "$edits" | dd of="$f" bs=1 seek=$((size / 2)) conv=notrunc status=none
    done
}

# same LOCAL REMOTE: the remote folder holds every file of the published
# slideshow byte for byte (the local backups, *_old and index.*, stay home;
# ours sends the program's index.htm instead)
same() {
    local bad=0
    while IFS= read -r -d '' f; do
        cmp -s "$f" "$2/${f#"$1"/}" || { echo "  DIFFERS: ${f#"$1"/}"; bad=1; }
    done < <(find "$1" -type f ! -name '*_old' ! -name 'index.*' -print0)
    return $bad
}

declare -A took
# race NAME STEP COMMAND...: times one upload
race() {
    local name=$1 step=$2
    shift 2
    local t0 t1
    t0=$(now)
    if ! "$@" >"$work/$name-$step.out" 2>&1; then
        echo "  $name $step failed:"
        tail -5 "$work/$name-$step.out" | sed 's/^/    /'
    fi
    t1=$(now)
    took[$name-$step]=$(elapsed "$t0" "$t1")
    printf '  %-8s %-10s %6s s\n' "$name" "$step" "${took[$name-$step]}"
}

ours_upload() { # extra options...
    local args=()
    [[ -n $connections ]] && args+=(--connections "$connections")
    printf 'upload-secret\n%s\n' "$password" | "$bin/quorrel-slideshow" upload "$slideshow" "${args[@]}" "$@"
}

print_ratios() { # label peer goal1 goal2 goal3
    local label=$1 peer=$2
    shift 2
    local goals=("$@") s=0
    for step in first unchanged edited; do
        local r
        r=$(ratio "${took[$label-ours-$step]}" "${took[$label-$peer-$step]}")
        printf '  %-10s ours %6s s  %-7s %6s s  ratio %s (goal <= %s: %s)\n' "$step" \
            "${took[$label-ours-$step]}" "$peer" "${took[$label-$peer-$step]}" "$r" "${goals[$s]}" \
            "$(verdict "$r" "${goals[$s]}")"
        s=$((s + 1))
    done
}

# ---------------------------------------------------------------------------
say "FTP: one server, every reply ${delay} s late"
served=$work/ftp
# the peers' folders are there already (rclone will not make a folder the server answers 501 for)
mkdir -p "$served/lftp/show" "$served/rclone/show"
coproc FTPD { exec /usr/bin/python3 "$repo/tests/support/ftp_test_server.py" --root "$served" --user bench \
    --password bench-pass --delay "$delay" 2>/dev/null; }
pids+=("$FTPD_PID")
read -r _ port <&"${FTPD[0]}"
printf '\\\\\r\nsite\r\nhttps://www.example.org/\r\n127.0.0.1:%s\r\nbench\r\n\xa7\xa7\r\n' "$port" \
    >"$XDG_DATA_HOME/quorrel-suite/ftp_data.txt"
password=bench-pass
lftp_upload() {
    lftp -u bench,bench-pass -e "set net:max-retries 1; mirror -R --parallel=3 '$slideshow' lftp/show; quit" \
        "ftp://127.0.0.1:$port"
}
export RCLONE_CONFIG_BENCHFTP_TYPE=ftp RCLONE_CONFIG_BENCHFTP_HOST=127.0.0.1 \
    RCLONE_CONFIG_BENCHFTP_PORT=$port RCLONE_CONFIG_BENCHFTP_USER=bench
RCLONE_CONFIG_BENCHFTP_PASS=$(rclone obscure bench-pass)
export RCLONE_CONFIG_BENCHFTP_PASS
rclone_upload() { rclone sync --transfers 3 "$slideshow" benchftp:rclone/show; }

for step in first unchanged edited; do
    [[ $step == edited ]] && edit10
    race ftp-ours "$step" ours_upload
    race ftp-lftp "$step" lftp_upload
    race ftp-rclone "$step" rclone_upload
done
for who in show lftp/show rclone/show; do
    same "$slideshow" "$served/$who" >/dev/null 2>&1 || echo "  the server's $who differs from the slideshow"
done
echo "  ours sent $(sed -n '/UPLOADED IMAGE FILES/,/DELETED/p' "$work/ftp-ours-edited.out" | grep -c photo_) \
pictures in the edited step"

say "FTP ratios (ours / peer; goals as the first, unchanged and edited uploads)"
print_ratios ftp lftp 0.8 0.5 0.7
print_ratios ftp rclone 0.8 0.5 0.7

# ---------------------------------------------------------------------------
if ((EUID != 0)) || [[ ! -x /usr/sbin/sshd ]]; then
    say "SFTP skipped: sshd runs only as root here"
    exit 0
fi
say "SFTP: one OpenSSH sshd on loopback"
sftp_root=$work/sftp
mkdir -p "$sftp_root/rclone" "$work/ssh" /run/sshd
ssh-keygen -q -t ed25519 -N '' -f "$work/ssh/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/ssh/user_key"
cp "$work/ssh/user_key.pub" "$work/ssh/authorized_keys"
sport=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$work/ssh/sshd_config" <<EOF
Port $sport
ListenAddress 127.0.0.1
HostKey $work/ssh/host_key
PidFile $work/ssh/sshd.pid
AuthorizedKeysFile $work/ssh/authorized_keys
PasswordAuthentication no
PermitRootLogin yes
StrictModes no
UsePAM no
MaxStartups 30
MaxSessions 30
Subsystem sftp internal-sftp -d "$sftp_root"
EOF
/usr/sbin/sshd -D -f "$work/ssh/sshd_config" -E "$work/ssh/log" &
pids+=($!)
for _ in $(seq 50); do grep -q "Server listening" "$work/ssh/log" 2>/dev/null && break; sleep 0.1; done
printf '\\\\\r\nsite\r\nhttps://www.example.org/\r\nsftp://127.0.0.1:%s\r\n%s\r\n\xa7\xa7\r\n' "$sport" "$(id -un)" \
    >"$XDG_DATA_HOME/quorrel-suite/ftp_data.txt"
sed -i "/^\[[Uu]ser\]/a sshkeyfile=$work/ssh/user_key" "$XDG_CONFIG_HOME/quorrel-suite/quorrel.ini"
grep -qi '^sshkeyfile=' "$XDG_CONFIG_HOME/quorrel-suite/quorrel.ini" || die "cannot set sshkeyfile"
password=""
fingerprint=$(ssh-keygen -l -E sha256 -f "$work/ssh/host_key.pub" | cut -d' ' -f2)
ours_sftp() {
    if [[ ! -s $HOME/.ssh/known_hosts ]]; then ours_upload --accept-host-key "$fingerprint"; else ours_upload; fi
}
# no remote shell for hashes (an SFTP-only host has none): rclone compares sizes and times
export RCLONE_CONFIG_BENCHSFTP_TYPE=sftp RCLONE_CONFIG_BENCHSFTP_HOST=127.0.0.1 \
    RCLONE_CONFIG_BENCHSFTP_PORT=$sport RCLONE_CONFIG_BENCHSFTP_USER=$(id -un) \
    RCLONE_CONFIG_BENCHSFTP_KEY_FILE=$work/ssh/user_key RCLONE_CONFIG_BENCHSFTP_SHELL_TYPE=none \
    RCLONE_CONFIG_BENCHSFTP_DISABLE_HASHCHECK=true
rclone_sftp() { rclone sync --transfers 3 "$slideshow" benchsftp:rclone/show; }
for step in first unchanged edited; do
    [[ $step == edited ]] && edit10
    race sftp-ours "$step" ours_sftp
    race sftp-rclone "$step" rclone_sftp
done
for who in show rclone/show; do
    same "$slideshow" "$sftp_root/$who" >/dev/null 2>&1 || echo "  the server's $who differs from the slideshow"
done
say "SFTP ratios (ours / rclone)"
print_ratios sftp rclone 0.8 0.5 0.7

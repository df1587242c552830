#!/bin/sh
# Starts Quorrel, and while it runs a second Quorrel, which must hand over to
# the first and end at once with status 0, leaving the first and its name alone.
# Run it through run_isolated.sh.
quorrel="$1"
name="$XDG_RUNTIME_DIR/quorrel-instance-$(id -u)"

"$quorrel" &
first=$!
trap 'kill "$first" 2>/dev/null' EXIT

# the first has taken its name once the socket is there
tries=0
until [ -S "$name" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ] || ! kill -0 "$first" 2>/dev/null; then
        echo "the first Quorrel did not announce itself"
        exit 1
    fi
    sleep 0.1
done

timeout 60 "$quorrel"
status=$?
echo "second start ended with status $status"
kill -0 "$first" 2>/dev/null && echo "the first still runs"
[ -S "$name" ] && echo "its name is still there"
exit 0

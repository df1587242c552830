# shellcheck shell=bash disable=SC2034
# Sourced by build.sh and test-sanitized.sh: QUORREL_WERROR=ON|OFF in the
# environment turns warnings into errors (or not); CI=true implies ON.
# Sets WERROR_ARGS to the CMake argument, empty when neither is set so a
# developer's cached choice stays.
WERROR_ARGS=()
werror="${QUORREL_WERROR:-}"
if [ -z "$werror" ] && [ "${CI:-}" = "true" ]; then werror=ON; fi
case "${werror^^}" in
  "") ;;
  ON | OFF) WERROR_ARGS=(-DQUORREL_WERROR="${werror^^}") ;;
  *)
    echo "QUORREL_WERROR must be ON or OFF, not '$werror'." >&2
    exit 2
    ;;
esac
unset werror

#!/usr/bin/env bash
# Installs the Debian packages needed to build, play and test; only what is missing. Extra
# package names given as arguments are installed too (scripts/fuzz asks for clang).
set -u
PKGS=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libgmp-dev nlohmann-json3-dev libssl-dev libre2-dev libsqlite3-dev
  libfmt-dev libspdlog-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-nanum xvfb xauth locales
  "$@"
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$(id -u)" -eq 0 ]; then SUDO=""; elif command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else SUDO="none"; fi

# The invariant-number test needs a locale with a decimal comma; Debian ships it as a source
# that must be compiled once.
ensure_comma_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  if [ "$SUDO" = "none" ]; then
    echo "deps: the de_DE.UTF-8 locale is missing and cannot be generated without root" >&2
    return 0
  fi
  echo "deps: generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "deps: could not generate de_DE.UTF-8" >&2
}

if [ ${#missing[@]} -eq 0 ]; then
  ensure_comma_locale
  exit 0
fi
echo "deps: installing ${missing[*]}"
if [ "$SUDO" = "none" ]; then
  echo "deps: not root and no sudo; please install: ${missing[*]}" >&2; exit 1; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || echo "deps: apt-get update failed" >&2
if ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  # Try one by one so the message names exactly what failed.
  failed=()
  for p in "${missing[@]}"; do
    $SUDO apt-get install -y -qq --no-install-recommends "$p" >/dev/null 2>&1 || failed+=("$p")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "deps: could not install: ${failed[*]}" >&2
    exit 1
  fi
fi
ensure_comma_locale
exit 0

#!/usr/bin/env bash
# Builds the program with an update signing key and installs it for this user alone, so that it
# updates itself from the bundles signed with that key (varnoset-release keygen makes the pair).
#   scripts/install-local.sh --public-key FILE --prefix DIR [--version X.Y.Z]
# DIR (and the folder it is in) must be the user's: the updater replaces DIR whole. The build goes
# to build-install/ (VARNOSET_BUILD_DIR), apart from the everyday build/.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 --public-key FILE --prefix DIR [--version X.Y.Z]" >&2
  exit 2
}

key_file="" prefix="" version=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --public-key) [[ $# -ge 2 ]] || usage; key_file="$2"; shift 2 ;;
    --prefix) [[ $# -ge 2 ]] || usage; prefix="$2"; shift 2 ;;
    --version) [[ $# -ge 2 ]] || usage; version="$2"; shift 2 ;;
    *) usage ;;
  esac
done
[[ -n "$key_file" && -n "$prefix" ]] || usage
key="$(tr -d '[:space:]' < "$key_file")"
if [[ ! "$key" =~ ^[0-9A-Fa-f]{64}$ ]]; then
  echo "$key_file does not hold a public key of 64 hexadecimal digits" >&2
  exit 1
fi
prefix="$(realpath -m "$prefix")"
if [[ "$prefix" == "/" ]]; then
  echo "refusing to install into /" >&2
  exit 1
fi
mkdir -p "$prefix"
if [[ ! -O "$prefix" || ! -O "$(dirname "$prefix")" ]]; then
  echo "$prefix and the folder it is in must be yours: the updater replaces $prefix whole" >&2
  exit 1
fi

export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
build_dir="${VARNOSET_BUILD_DIR:-build-install}"
options=(-DCMAKE_BUILD_TYPE=Release "-DVARNOSET_UPDATE_PUBLIC_KEY=$key")
if [[ -n "$version" ]]; then
  options+=("-DVARNOSET_VERSION=$version")
fi
CXX="${CXX:-clang++}" cmake -S . -B "$build_dir" -G Ninja "${options[@]}"
cmake --build "$build_dir" --parallel "${VARNOSET_JOBS:-$(nproc)}" \
  --target varnoset varnoset_app varnoset-update-helper

# The program, its helper and the application library it loads from data/ beside it.
mkdir -p "$prefix/data"
install -m 0755 "$build_dir/bin/varnoset" "$build_dir/bin/varnoset-update-helper" "$prefix/"
install -m 0644 "$build_dir/bin/data/libvarnoset_app.so" "$prefix/data/"
echo "installed into $prefix"

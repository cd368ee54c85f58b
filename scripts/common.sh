# Shared by run.sh and test.sh: install what is missing from Debian's packages, then build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What the program needs to build and run.
BUILD_PACKAGES=(build-essential cmake pkg-config nlohmann-json3-dev qt6-base-dev qt6-svg-dev libgl-dev fontconfig fonts-dejavu-core fonts-liberation2 libcanberra-dev libcanberra0 sound-theme-freedesktop libcups2-dev libqt6sql6-sqlite libsqlite3-dev libqt6sql6-psql libpq-dev libcsv-dev iso-codes libzint-dev)
# What the tests and benchmarks need on top.
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev zint zbar-tools zxing-cpp-tools xvfb xauth x11-utils xdotool xclip openbox python3-xlib bc libasound2-dev desktop-file-utils poppler-utils cups printer-driver-cups-pdf ghostscript clang libclang-rt-14-dev glabels-data postgresql ccache)
# What scripts/lint.sh needs on top.
LINT_PACKAGES=(clang-format clang-tidy)
# What the benchmarks that compare with other programs need on top (installed by those scripts).
BENCH_PACKAGES=(glabels time)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Missing packages need root: run as root or install sudo." >&2
    exit 1
  fi
}

ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build DIR TYPE [cmake options...]
build() {
  local dir="$1" type="$2"
  shift 2
  # ccache keeps compiled objects in the user's cache between builds and between runs; paths
  # are taken from the sources' folder on, so that every clone of the project shares them.
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
  fi
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@"
  cmake --build "$dir" -j"$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
}

#!/usr/bin/env bash
# Installs what kevris needs to build, run and test, on Debian or Ubuntu. Only missing packages
# are installed; on other systems the script names them and stops.
set -euo pipefail

# What each purpose needs (Debian names): `make run` only builds and starts the window; the
# tests, the web page, the package and fuzzing each add their own tools.
#   install-deps.sh [run|test|web|package|fuzz]...   (default: run)
run_packages=(
  # toolchain
  g++ make cmake ninja-build pkg-config
  # calculation library
  libmpfr-dev libgmp-dev
  # design files; the design search on every core
  nlohmann-json3-dev libtbb-dev
  # window program; Liberation fonts stand in for Arial with the same metrics
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation2
  # response plot, translations
  qt6-charts-dev libqt6opengl6-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools linguist-qt6
  # Qt's own dialogs and buttons in Russian
  qt6-translations-l10n
)
test_packages=(
  # tests and benchmarks; the sources' layout checked against .clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev clang-format git
  # tests of the real window: X server, a window manager, input, clipboard, screenshots, PDF text
  xvfb xauth openbox xdotool xclip x11-utils imagemagick poppler-utils
  # the SPICE model checked by an independent circuit simulator
  ngspice
  # a locale with a decimal comma (ru_RU), built by the tests from its source
  locales
)
package_packages=(dpkg-dev file desktop-file-utils appstream)
# fonttools: the page's fonts cut to the scripts and signs the form and the sheet write
web_packages=(emscripten woff2 fonttools chromium chromium-driver python3-selenium)
# Fuzzing only runs where clang with its runtime is present; a system without them still builds.
fuzz_packages=(clang libclang-rt-dev)

packages=()
optional=()
purposes=("$@")
((${#purposes[@]})) || purposes=(run)
for purpose in "${purposes[@]}"; do
  case $purpose in
    run) packages+=("${run_packages[@]}") ;;
    # The test suite builds the package and runs the fuzz targets briefly too.
    test) packages+=("${run_packages[@]}" "${test_packages[@]}" "${package_packages[@]}")
          optional+=("${fuzz_packages[@]}") ;;
    package) packages+=("${run_packages[@]}" "${package_packages[@]}") ;;
    web) packages+=("${run_packages[@]}" "${web_packages[@]}")
         # npm installs the page's chart library; some Node.js builds bring their own npm.
         command -v npm >/dev/null || packages+=(npm) ;;
    fuzz) packages+=("${run_packages[@]}" "${fuzz_packages[@]}") ;;
    *) echo "install-deps.sh: unknown purpose '$purpose' (run, test, web, package, fuzz)" >&2
       exit 2 ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for package in "${packages[@]}"; do installed "$package" || missing+=("$package"); done
missing_optional=()
for package in "${optional[@]+"${optional[@]}"}"; do installed "$package" || missing_optional+=("$package"); done
if ((${#missing[@]} == 0 && ${#missing_optional[@]} == 0)); then
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  echo "kevris: please install these packages (Debian names): ${missing[*]}" >&2
  exit 1
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "kevris: run as root, or install: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "kevris: installing ${missing[*]} ${missing_optional[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
if ((${#missing[@]})); then
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ((${#missing_optional[@]})); then
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing_optional[@]}" ||
    echo "kevris: ${missing_optional[*]} not installed; fuzzing will be skipped" >&2
fi

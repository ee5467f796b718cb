#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running ZELTAN need.
# Only packages that are missing are installed; nothing is asked on the terminal.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config ccache
  # Qt 6 (Core, Gui, Widgets, PrintSupport) and its platform plugins (xcb, offscreen)
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libegl-dev
  # tests and benchmarks (pdftotext and pdfinfo read the printed PDF back; gumbo parses the
  # case report as a browser does)
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils libgumbo-dev
  # spreadsheets, the modelling-system stand-in's solver, the reference solver of its tests
  libxlsxwriter-dev coinor-libclp-dev libglpk-dev
  # reading the written spreadsheets back in the tests
  python3-openpyxl
  # zlib for the image library
  zlib1g-dev
  # the hash of the case that the question before a case is left compares (XXH3)
  libxxhash-dev
  # the digest of a case's inputs (BLAKE2b, with the widest vector instructions the processor has)
  libsodium-dev
  # fonts metric-compatible with the system's look; the faces of the pictures the build draws
  # (DejaVu Sans and Sans Bold, DejaVu Serif Italic, which is in the extra set)
  fonts-wine fonts-dejavu-core fonts-dejavu-extra
  # a display for ./run.sh on a machine without one; the tests on a real X server drive the
  # program with xdotool, without a window manager or under openbox's frames, find its windows
  # with xwininfo and xprop and read the screen with ImageMagick's import (what the server
  # displays) and convert
  xvfb xauth xdotool x11-utils imagemagick openbox
  # the window layer asks the X server where a window is; a test tells a window what the window
  # manager tells it while it frames it
  libxcb1-dev
  # the desktop's own file dialog (GTK's, through Qt's platform theme), which a test meets
  qt6-gtk-platformtheme
  # the desktop entry and the case-file type of an installed program
  desktop-file-utils shared-mime-info
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null

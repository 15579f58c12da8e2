#!/usr/bin/env bash
# Builds the libraries of the browser build with Emscripten from the source
# archives of third_party/ (Emscripten's own ports would be downloaded) and
# prints the folder they are installed in. The folder is named after the
# archives' checksums, this script and the compiler's version, so a second
# run, in CI too, reuses it at once; WEB_DEPS_CACHE moves the cache
# (default ~/.cache/sugar-tactics/web-deps).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# Debian's emscripten finds its JavaScript parser among Debian's Node
# modules, which a Node from elsewhere does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# sed reads all of the version text: a reader that stops early breaks emcc's pipe.
key=$( { cat third_party/SHA256SUMS scripts/web-deps.sh; emcc --version | sed -n 1p; } | sha256sum | cut -c1-16)
prefix=${WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sugar-tactics/web-deps}/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

(cd third_party && sha256sum --quiet -c SHA256SUMS) >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
jobs=${WEB_JOBS:-$(nproc)}

unpack() { tar xzf "$root/third_party/$1.tar.gz" -C "$work"; }

# Static libraries, optimised, installed into the prefix; emcmake points
# CMake at Emscripten's toolchain.
build() {
  local source=$1
  shift
  emcmake cmake -S "$work/$source" -B "$work/$source/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$source.log" 2>&1 || { tail -40 "$work/$source.log" >&2; exit 1; }
  cmake --build "$work/$source/build" -j "$jobs" >>"$work/$source.log" 2>&1 || { tail -40 "$work/$source.log" >&2; exit 1; }
  cmake --install "$work/$source/build" >>"$work/$source.log" 2>&1 || { tail -40 "$work/$source.log" >&2; exit 1; }
  echo "built $source" >&2
}

for archive in SDL2-2.26.5 SDL2_image-2.6.3 SDL2_mixer-2.6.2 SDL2_ttf-2.20.1 freetype-2.12.1 box2d-2.4.1 \
               recastnavigation-e75adf8; do
  unpack "$archive"
done

build SDL2-2.26.5 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
# PNG through stb_image, the only picture format of the assets.
build SDL2_image-2.6.3 -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# WAV and OGG (stb_vorbis) only.
build SDL2_mixer-2.6.2 -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build freetype-2.12.1 -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build SDL2_ttf-2.20.1 -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
build box2d-2.4.1 -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build recastnavigation-e75adf8 -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF

touch "$prefix/.complete"
echo "$prefix"

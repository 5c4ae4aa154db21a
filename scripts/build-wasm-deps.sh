#!/usr/bin/env bash
# GMP and MPFR for WebAssembly, built with the distribution's emscripten from the distribution's
# own source packages, static, and cached in the build tree:
#   build-wasm-deps.sh PREFIX      (PREFIX/lib/libmpfr.a once done)
# Also puts nlohmann/json's headers under PREFIX/include: the WebAssembly build must not see the
# host's /usr/include.
set -euo pipefail
prefix=$(realpath -m "$1")
if [[ -f $prefix/lib/libmpfr.a && -f $prefix/lib/libgmp.a && -d $prefix/include/nlohmann ]]; then
  exit 0
fi
export NODE_PATH=/usr/share/nodejs  # emscripten 3.1 finds acorn there
jobs=$(nproc 2>/dev/null || echo 2)
src=$prefix/src
mkdir -p "$src" "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"

# The source packages come from the same archive as the binary ones: a deb-src entry for it.
if ! apt-get source --print-uris gmp >/dev/null 2>&1; then
  sources=/etc/apt/sources.list.d/debian.sources
  [[ -f $sources ]] || { echo "kevris: no $sources to take the archive from" >&2; exit 1; }
  sed -n '/^Types: deb$/,/^$/p' "$sources" | sed 's/^Types: deb$/Types: deb-src/' \
    > /etc/apt/sources.list.d/kevris-deb-src.sources
  apt-get update -qq
fi

cd "$src"
if [[ ! -d gmp ]]; then
  rm -rf gmp-* && apt-get source -qq gmp >/dev/null 2>&1
  mv "$(find . -maxdepth 1 -type d -name 'gmp-*' | head -n 1)" gmp
fi
if [[ ! -d mpfr ]]; then
  rm -rf mpfr4-* && apt-get source -qq mpfr4 >/dev/null 2>&1
  mv "$(find . -maxdepth 1 -type d -name 'mpfr4-*' | head -n 1)" mpfr
fi

if [[ ! -f $prefix/lib/libgmp.a ]]; then
  cd "$src/gmp"
  # The DFSG tarball leaves the manual out; configure and make still visit its folder.
  if [[ ! -f doc/Makefile.in ]]; then
    mkdir -p doc
    printf 'all install install-data install-exec check clean distclean uninstall:\n\t@:\n' \
      > doc/Makefile.in
  fi
  emconfigure ./configure --host=none --disable-assembly --disable-shared --enable-static \
    --prefix="$prefix" CFLAGS="-O2" >"$src/gmp-configure.log" 2>&1
  emmake make -j"$jobs" >"$src/gmp-make.log" 2>&1
  emmake make install >>"$src/gmp-make.log" 2>&1
fi
if [[ ! -f $prefix/lib/libmpfr.a ]]; then
  cd "$src/mpfr"
  emconfigure ./configure --host=none --disable-shared --enable-static --with-gmp="$prefix" \
    --prefix="$prefix" CFLAGS="-O2" >"$src/mpfr-configure.log" 2>&1
  emmake make -j"$jobs" >"$src/mpfr-make.log" 2>&1
  emmake make install >>"$src/mpfr-make.log" 2>&1
fi

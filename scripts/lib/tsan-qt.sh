#!/usr/bin/env bash
# Builds qtbase with ThreadSanitizer, for `scripts/test --tsan`.
#
# Debian's Qt is not instrumented, so ThreadSanitizer cannot see Qt's own synchronisation
# (queued signals handed to another thread's event loop, QThread::wait, QMutex and
# QWaitCondition slow paths) and reports every such hand-off as a race. This builds the very
# qtbase that Debian ships (the same version, Debian's own patches and configure features), with
# -fsanitize=thread, and installs it into a cache outside the repository:
#
#   ${OVALITH_QT_TSAN:-${XDG_CACHE_HOME:-$HOME/.cache}/ovalith/qt-tsan-<version>}
#
# The build tree goes to ${OVALITH_QT_TSAN_BUILD:-/var/tmp/ovalith-qt-tsan-build} and is removed
# once installed. Same version, same patches and same features keep it binary compatible with
# Debian's libraries built on qtbase (Qt Quick, Qml, Multimedia, Svg), whose private-API use is
# tied to the exact version; those stay uninstrumented and load against this qtbase.
#
# The source comes from Debian's archive with `apt-get source` through a private deb-src list:
# apt checks the .dsc and the tarballs against the checksums in the archive's signed Sources
# index (Debian's archive key), and dpkg-source checks the .dsc's uploader signature against
# debian-keyring before it unpacks and patches anything.
#
# Usage: scripts/lib/tsan-qt.sh   (prints the install prefix on its last line)
# Environment: OVALITH_QT_TSAN (install prefix), OVALITH_QT_TSAN_BUILD (build tree),
#   OVALITH_QT_TSAN_JOBS (parallel compile jobs, default 6).
set -euo pipefail

# The qtbase the machine has, which the instrumented one must match exactly.
version=$(dpkg-query -W -f='${source:Version}' libqt6core6)
upstream=${version%%+*}
upstream=${upstream%%-*}
prefix=${OVALITH_QT_TSAN:-${XDG_CACHE_HOME:-$HOME/.cache}/ovalith/qt-tsan-$upstream}
work=${OVALITH_QT_TSAN_BUILD:-/var/tmp/ovalith-qt-tsan-build}
jobs=${OVALITH_QT_TSAN_JOBS:-6}
stamp="$prefix/.ovalith-qt-tsan"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
    echo "$prefix"
    exit 0
fi

step() { printf '[tsan-qt %s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
started=$(date +%s)
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# Debian's build dependencies of the modules built here (the SQL drivers, printing and the GTK
# theme are left out), and the keyring that checks the source's signature.
build_deps=(
    cmake ninja-build pkg-config dpkg-dev debian-keyring gpgv
    libatspi2.0-dev libb2-dev libdbus-1-dev libdouble-conversion-dev libdrm-dev
    libfontconfig-dev libfreetype-dev libgbm-dev libgl-dev libgl1-mesa-dev libgles-dev
    libglib2.0-dev libglu1-mesa-dev libharfbuzz-dev libicu-dev libinput-dev libjpeg-dev
    libkrb5-dev liblttng-ust-dev libmd4c-dev libmd4c-html0-dev libmtdev-dev libpcre2-dev
    libpng-dev libproxy-dev libssl-dev libsystemd-dev libts-dev libudev-dev libvulkan-dev
    libwayland-dev libx11-dev libx11-xcb-dev libxcb1-dev libxcb-glx0-dev libxcb-icccm4-dev
    libxcb-image0-dev libxcb-keysyms1-dev libxcb-randr0-dev libxcb-render-util0-dev
    libxcb-render0-dev libxcb-shape0-dev libxcb-shm0-dev libxcb-sync-dev libxcb-util-dev
    libxcb-xfixes0-dev libxcb-xinerama0-dev libxcb-xinput-dev libxcb-xkb-dev libxext-dev
    libxfixes-dev libxi-dev libxkbcommon-dev libxkbcommon-x11-dev libxrender-dev libzstd-dev
    zlib1g-dev
)
missing=()
for p in "${build_deps[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    step "installing ${#missing[@]} build packages: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

mkdir -p "$work"
cd "$work"
src="$work/qt6-base-$(echo "$version" | sed 's/-[^-]*$//')"

if [ ! -d "$src" ]; then
    # A private deb-src list and package cache, so the machine's apt setup is left as it is.
    step "fetching qt6-base $version from Debian's archive"
    mkdir -p apt/lists/partial apt/cache/archives/partial dl
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian bookworm main" >apt/sources.list
    apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
    apt-get "${apt_opts[@]}" update -qq
    # apt refuses files whose checksums differ from the signed Sources index.
    (cd dl && apt-get "${apt_opts[@]}" source --download-only -qq "qt6-base=$version" 2>&1 |
        grep -v 'unsandboxed' >&2 || true)
    dsc=$(ls dl/qt6-base_*.dsc)
    step "checking $(basename "$dsc") (uploader's signature, then the tarballs' checksums)"
    # dpkg-source stops here on a bad or unknown signature, or on a tarball that does not match
    # the .dsc, before anything is unpacked.
    dpkg-source --require-valid-signature --require-strong-checksums -x "$dsc" "$src.tmp" \
        >extract.log 2>&1 || { cat extract.log >&2; exit 1; }
    # The same two checks again, with their results shown.
    gpgv --keyring /usr/share/keyrings/debian-keyring.gpg \
        --keyring /usr/share/keyrings/debian-maintainers.gpg "$dsc" 2>&1 | grep -i 'good signature' >&2
    (cd dl && sed -n '/^Checksums-Sha256:/,/^[A-Z]/p' "$(basename "$dsc")" | awk 'NF == 3 { print $1 "  " $3 }' |
        sha256sum -c - >&2)
    mv "$src.tmp" "$src"
    step "unpacked with Debian's $(wc -l <"$src/debian/patches/series") patches"
fi

# Debian's own configure features (debian/rules), with ThreadSanitizer on and the parts that no
# Ovalith test loads (SQL, printing, the EGL/framebuffer/VNC platforms, the GTK theme, examples,
# tests) left out: none of them changes what libQt6Core/Gui/Network/DBus/OpenGL export.
flags="-fsanitize=thread -fno-omit-frame-pointer"
step "configuring in $work/build"
cmake -S "$src" -B build -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags -Wno-tsan" \
    -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_WITH_PCH=ON \
    -DFEATURE_mimetype_database=OFF -DFEATURE_dbus_linked=ON -DFEATURE_accessibility=ON \
    -DFEATURE_doubleconversion=ON -DFEATURE_glib=ON -DFEATURE_icu=ON -DFEATURE_pcre2=ON \
    -DFEATURE_system_pcre2=ON -DFEATURE_zlib=ON -DFEATURE_ssl=ON -DFEATURE_libproxy=ON \
    -DFEATURE_system_proxies=ON -DFEATURE_fontconfig=ON -DFEATURE_freetype=ON \
    -DFEATURE_harfbuzz=ON -DFEATURE_jpeg=ON -DFEATURE_system_jpeg=ON -DFEATURE_png=ON \
    -DFEATURE_system_png=ON -DFEATURE_system_libb2=ON -DFEATURE_sctp=OFF \
    -DFEATURE_directfb=OFF -DFEATURE_rpath=ON -DFEATURE_relocatable=OFF \
    -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_cups=OFF -DFEATURE_gtk3=OFF \
    -DFEATURE_eglfs=OFF -DFEATURE_linuxfb=OFF -DFEATURE_vnc=OFF \
    -DFEATURE_androiddeployqt=OFF \
    >configure.log 2>&1 || { tail -40 configure.log >&2; exit 1; }

step "building with $jobs jobs (about 15 minutes at 6 jobs; the CPU time is logged at the end)"
/usr/bin/time -f '%e s wall, %U s user, %S s system' -o build-time.txt \
    cmake --build build -- -j"$jobs" 2>&1 |
    awk '/^\[[0-9]+\/[0-9]+\]/ { n++; if (n % 250 == 0) { print; fflush() } next } { print }' >&2
step "built: $(cat build-time.txt)"

step "installing into $prefix"
# Only a folder this script made (or an empty one) is replaced.
if [ -d "$prefix" ] && [ ! -f "$stamp" ] && [ -n "$(ls -A "$prefix")" ]; then
    echo "tsan-qt: $prefix is not empty and not an earlier build of this script" >&2
    exit 1
fi
rm -rf "$prefix"
cmake --install build >install.log 2>&1 || { tail -20 install.log >&2; exit 1; }
echo "$version" >"$stamp"
cp build-time.txt "$prefix/.ovalith-qt-tsan-build-time"
# The object files are several GB and no longer needed; the source stays for a rebuild.
rm -rf build
step "done in $(( ($(date +%s) - started) / 60 )) minutes"
echo "$prefix"

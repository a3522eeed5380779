#!/usr/bin/env bash
# Builds Qt's base, Qt Quick/Qml and Qt Multimedia with ThreadSanitizer, for `scripts/test --tsan`.
#
# Debian's Qt is not instrumented, so ThreadSanitizer cannot see Qt's own synchronisation
# (queued signals handed to another thread's event loop, QThread::wait, QMutex and
# QWaitCondition slow paths) and reports every such hand-off as a race. This builds the very
# qtbase, qtdeclarative and qtmultimedia that Debian ships (the same versions, Debian's own
# patches and configure features), with -fsanitize=thread, and installs them into a cache
# outside the repository:
#
#   ${OVALITH_QT_TSAN:-${XDG_CACHE_HOME:-$HOME/.cache}/ovalith/qt-tsan-<version>}
#
# Build trees go to ${OVALITH_QT_TSAN_BUILD:-/var/tmp/ovalith-qt-tsan-build} and are removed once
# installed. The same versions, patches and features keep them binary compatible with the Debian
# libraries built on them that are not rebuilt (Qt Svg, the image format plugins): Qt's private
# API, which those use, is tied to the exact version.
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

# The Qt modules rebuilt, as Debian's source packages, each with a library of it that the machine
# has (whose version it must match exactly). Debian's Qt Quick and Qml cannot stay as they are:
# QMutex's lock and unlock are inline and tell ThreadSanitizer of themselves only when compiled
# with it, so a lock taken in Debian's libQt6Qml and released in an instrumented QWaitCondition
# reads as "unlock of an unlocked mutex", and everything it guards as a race. Qt Multimedia's
# GStreamer backend hands video frames over the same way.
modules=(qt6-base:libqt6core6 qt6-declarative:libqt6qml6 qt6-multimedia:libqt6multimedia6)

version_of() { dpkg-query -W -f='${source:Version}' "$1"; }
base_version=$(version_of libqt6core6)
upstream=${base_version%%+*}
upstream=${upstream%%-*}
prefix=${OVALITH_QT_TSAN:-${XDG_CACHE_HOME:-$HOME/.cache}/ovalith/qt-tsan-$upstream}
work=${OVALITH_QT_TSAN_BUILD:-/var/tmp/ovalith-qt-tsan-build}
jobs=${OVALITH_QT_TSAN_JOBS:-6}
stamp="$prefix/.ovalith-qt-tsan"

# Raised whenever the way of building changes, so that a cached build made the old way is redone.
recipe=3
wanted=$(echo "recipe $recipe"; for m in "${modules[@]}"; do echo "${m%%:*} $(version_of "${m#*:}")"; done)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    echo "$prefix"
    exit 0
fi

step() { printf '[tsan-qt %s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
started=$(date +%s)
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# Debian's build dependencies of the parts built here (qtbase's SQL drivers, printing and GTK
# theme are left out), and the keyring that checks the sources' signatures.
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
    zlib1g-dev qt6-shadertools-dev
    libasound2-dev libavcodec-dev libavdevice-dev libavfilter-dev libavformat-dev libavutil-dev
    libswscale-dev libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libpulse-dev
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
# A private deb-src list and package cache, so the machine's apt setup is left as it is.
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
lists_fetched=

# fetch PACKAGE VERSION: unpacks Debian's checked and patched source into $work; prints its path.
fetch() {
    local package=$1 version=$2
    local src="$work/$package-${version%-*}"
    if [ -d "$src" ] && [ "$(cat "$src/.ovalith-version" 2>/dev/null)" = "$version" ]; then
        echo "$src"
        return
    fi
    if [ -z "$lists_fetched" ]; then
        mkdir -p apt/lists/partial apt/cache/archives/partial dl
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
            "http://deb.debian.org/debian bookworm main" >apt/sources.list
        apt-get "${apt_opts[@]}" update -qq
        lists_fetched=1
    fi
    step "fetching $package $version from Debian's archive"
    # apt refuses files whose checksums differ from the archive's signed Sources index.
    (cd dl && apt-get "${apt_opts[@]}" source --download-only -qq "$package=$version" 2>&1 |
        { grep -v 'unsandboxed' || true; } >&2)
    local dsc="dl/${package}_${version#*:}.dsc"
    step "checking $(basename "$dsc"): the uploader's signature, then the tarballs' checksums"
    # dpkg-source stops on a bad or unknown signature, or on a tarball that does not match the
    # .dsc, before anything is unpacked; the same two checks are shown again below.
    rm -rf "$src" "$src.tmp"
    dpkg-source --require-valid-signature --require-strong-checksums -x "$dsc" "$src.tmp" \
        >"extract-$package.log" 2>&1 || { cat "extract-$package.log" >&2; exit 1; }
    gpgv --keyring /usr/share/keyrings/debian-keyring.gpg \
        --keyring /usr/share/keyrings/debian-maintainers.gpg "$dsc" 2>&1 |
        grep -i 'good signature' >&2
    (cd dl && sed -n '/^Checksums-Sha256:/,/^[A-Z]/p' "$(basename "$dsc")" |
        awk 'NF == 3 { print $1 "  " $3 }' | sha256sum -c - >&2)
    local patches=0
    [ -f "$src.tmp/debian/patches/series" ] && patches=$(grep -c '^[^#]' "$src.tmp/debian/patches/series")
    echo "$version" >"$src.tmp/.ovalith-version"
    mv "$src.tmp" "$src"
    step "unpacked $package with Debian's $patches patches"
    echo "$src"
}

flags="-fsanitize=thread -fno-omit-frame-pointer"
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags -Wno-tsan"
    -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
    -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)

# Debian's own qtbase configure features (debian/rules), with the parts that no Ovalith test
# loads (SQL, printing, the EGL/framebuffer/VNC platforms, the GTK theme) left out: none of them
# changes what libQt6Core/Gui/Network/DBus/OpenGL export. QProcess starts children with fork()
# instead of clone(CLONE_VM | CLONE_VFORK): ThreadSanitizer's clone() takes every clone for a
# fork, and a child that shares the parent's memory then wipes the parent's record of its
# threads (every earlier hand-off reads as a race afterwards) and runs on its call stack.
base_features=(
    -DFEATURE_mimetype_database=OFF -DFEATURE_dbus_linked=ON -DFEATURE_accessibility=ON
    -DFEATURE_doubleconversion=ON -DFEATURE_glib=ON -DFEATURE_icu=ON -DFEATURE_pcre2=ON
    -DFEATURE_system_pcre2=ON -DFEATURE_zlib=ON -DFEATURE_ssl=ON -DFEATURE_libproxy=ON
    -DFEATURE_system_proxies=ON -DFEATURE_fontconfig=ON -DFEATURE_freetype=ON
    -DFEATURE_harfbuzz=ON -DFEATURE_jpeg=ON -DFEATURE_system_jpeg=ON -DFEATURE_png=ON
    -DFEATURE_system_png=ON -DFEATURE_system_libb2=ON -DFEATURE_sctp=OFF
    -DFEATURE_directfb=OFF -DFEATURE_rpath=ON -DFEATURE_relocatable=OFF
    -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_cups=OFF -DFEATURE_gtk3=OFF
    -DFEATURE_eglfs=OFF -DFEATURE_linuxfb=OFF -DFEATURE_vnc=OFF -DFEATURE_androiddeployqt=OFF
    -DFEATURE_forkfd_pidfd=OFF
)

# Only a folder this script made (or an empty one) is replaced.
if [ -d "$prefix" ] && [ ! -f "$stamp" ] && [ -n "$(ls -A "$prefix")" ]; then
    echo "tsan-qt: $prefix is not empty and not an earlier build of this script" >&2
    exit 1
fi
rm -rf "$prefix"
: >"$work/build-time.txt"
for m in "${modules[@]}"; do
    package=${m%%:*}
    src=$(fetch "$package" "$(version_of "${m#*:}")")
    extra=()
    [ "$package" = qt6-base ] && extra=("${base_features[@]}")
    # Its shaders are compiled with Debian's Qt Shader Tools, a build tool found in /usr.
    [ "$package" = qt6-multimedia ] && extra=(-DQT_DISABLE_NO_DEFAULT_PATH_IN_QT_PACKAGES=ON)
    build="$work/build-$package"
    rm -rf "$build"
    step "configuring $package in $build"
    cmake -S "$src" -B "$build" "${common[@]}" "${extra[@]}" >"configure-$package.log" 2>&1 ||
        { tail -40 "configure-$package.log" >&2; exit 1; }
    step "building $package with $jobs jobs"
    /usr/bin/time -f "$package: %e s wall, %U s user, %S s system" -a -o build-time.txt \
        cmake --build "$build" -- -j"$jobs" 2>&1 |
        awk '/^\[[0-9]+\/[0-9]+\]/ { n++; if (n % 250 == 0) { print; fflush() } next } { print }' >&2
    step "built $(tail -1 build-time.txt)"
    cmake --install "$build" >"install-$package.log" 2>&1 || { tail -20 "install-$package.log" >&2; exit 1; }
    # The object files are several GB and no longer needed; the sources stay for a rebuild.
    rm -rf "$build"
done
echo "$wanted" >"$stamp"
cp build-time.txt "$prefix/.ovalith-qt-tsan-build-time"
step "installed into $prefix in $(( ($(date +%s) - started) / 60 )) minutes"
echo "$prefix"

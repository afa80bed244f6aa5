#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the
# program's Wine session need and is not installed yet.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ g++-multilib clang-14 libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64 mingw-w64-tools
    # libraries
    googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev
    zlib1g-dev lib32z1-dev libz-mingw-w64-dev
    # running and testing the Windows program
    wine wine64 xvfb xauth x11-utils fonts-farsiweb imagemagick python3 openssl
    # the shipped 32-bit program's tests: Wine's 32-bit half, beside the 64-bit one
    wine32:i386
    # the 32-bit tests, where the kernel cannot start i386 programs itself
    qemu-user
)
# The release package (tools/release.sh: python3's zipfile; osslsigncode signs
# the program and tools/verify-release.sh checks the signature) and the news
# site's test, which serves deploy/news with nginx.
packages+=(nginx git osslsigncode)
# The Windows Installer package: wixl builds it from deploy/msi; msitools' library,
# through Python's GObject bindings, pins its codes and times; msitools takes it
# apart for tools/verify-release.sh and the installer test, which reads the
# winget manifests with python3-yaml.
packages+=(wixl msitools gir1.2-libmsi-1.0 python3-gi python3-yaml)
# The core's format-settings tests read the separators of real locales: a comma
# locale (German, also in Latin-1, and French, whose thousands separator is a
# multi-byte character) and a point one.
packages+=(locales)
# Each as /etc/locale.gen lists it, and as `locale -a` does once it is generated.
locale_lines=("de_DE.UTF-8 UTF-8" "de_DE ISO-8859-1" "fr_FR.UTF-8 UTF-8" "en_US.UTF-8 UTF-8")
locale_names=(de_DE.utf8 de_DE.iso88591 fr_FR.utf8 en_US.utf8)

need_root() { # what for
    if [ "$(id -u)" -ne 0 ]; then
        echo "install-deps: run as root to $1" >&2
        exit 1
    fi
}

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    need_root "install packages"
    export DEBIAN_FRONTEND=noninteractive
    # 32-bit Wine comes from Debian's i386 packages.
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

generated=$(locale -a 2>/dev/null)
missing=()
for i in "${!locale_names[@]}"; do
    grep -qxF "${locale_names[$i]}" <<<"$generated" || missing+=("${locale_lines[$i]}")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: generating the locales ${missing[*]}"
    need_root "generate locales"
    for line in "${missing[@]}"; do
        sed -i "s/^# *$line\$/$line/" /etc/locale.gen
        grep -qxF "$line" /etc/locale.gen || echo "$line" >>/etc/locale.gen
    done
    locale-gen
fi

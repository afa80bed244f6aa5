#!/usr/bin/env bash
# Builds the release packages: the i686 program from a clean build folder, signed
# when a certificate is given, with the user guide, the licence and their
# checksums, in one zip, and the same program, guide and licence in a Windows
# Installer package (.msi), signed with the same certificate.
#
#   tools/release.sh [--news-origin URL] [--build-dir DIR] [--reuse-build] [--output DIR]
#                    [--sign-cert CERT --sign-key KEY | --sign-pkcs12 FILE]
#                    [--sign-url URL] [--timestamp URL | --no-timestamp] [--download-url URL]
#
#   --news-origin  the maker's news server (default: the build's default origin)
#   --build-dir    the build folder, emptied first (default build/release-package)
#   --reuse-build  keep the build folder of an earlier run and its news origin;
#                  only what changed since is built again
#   --output       where the zip goes (default dist)
#   --sign-cert    the code-signing certificate (PEM), followed by any intermediate
#                  certificates of its issuer, with --sign-key, its private key (PEM)
#   --sign-pkcs12  certificate and key in one .pfx/.p12 file instead
#   --sign-url     the maker's address in the signature (default: the news origin)
#   --timestamp    an RFC 3161 time-stamping server, which a signature needs to stay
#                  valid after the certificate expires; it needs the network, and a
#                  time-stamped signature differs from run to run
#   --no-timestamp sign without a time stamp (the reproducibility tests): the
#                  signature stops verifying when the certificate expires. Signing
#                  takes one of the two
#   --download-url where the packages will be downloaded from (the folder's URL):
#                  the winget manifests are written only when it is given
#
# The password of the key or of the .pfx, if it has one, is read from the
# environment variable OSTRAFEL_SIGN_PASSWORD, never from the command line.
#
# Writes OUTPUT/Ostrafel-<version>-win32.zip and OUTPUT/Ostrafel-<version>-win32.msi,
# beside each its SHA-256 in the format of sha256sum, and with --download-url the
# winget manifests in OUTPUT/winget. The same commit gives the same bytes: time
# stamps come from the commit time (or from SOURCE_DATE_EPOCH when it is set),
# build paths do not reach the program, the zip's entries have a fixed order, date
# and attributes, and the .msi's codes and times are derived (make-release-msi.py).
# A signature carries the same time and, with an RSA key, is the same each time;
# removing it gives back the unsigned program exactly, and attaching it to the
# unsigned .msi gives the signed one (tools/verify-release.sh).
set -euo pipefail
called_from=$PWD
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
usage() { awk 'NR > 1 && !/^#/ { exit } NR > 1' "$0" >&2; exit 2; }
fail() { echo "release: $*" >&2; exit 1; }
# The signing files as named from where the script was called.
from_caller() { case "$1" in /*) echo "$1" ;; *) echo "$called_from/$1" ;; esac; }

origin=
build=build/release-package
reuse=
output=dist
cert=
key=
pkcs12=
sign_url=
timestamp=
download_url=
no_timestamp=
while [ $# -gt 0 ]; do
    case "$1" in
    --news-origin) origin=${2:?}; shift 2 ;;
    --build-dir) build=${2:?}; shift 2 ;;
    --reuse-build) reuse=yes; shift ;;
    --output) output=${2:?}; shift 2 ;;
    --sign-cert) cert=$(from_caller "${2:?}"); shift 2 ;;
    --sign-key) key=$(from_caller "${2:?}"); shift 2 ;;
    --sign-pkcs12) pkcs12=$(from_caller "${2:?}"); shift 2 ;;
    --sign-url) sign_url=${2:?}; shift 2 ;;
    --timestamp) timestamp=${2:?}; shift 2 ;;
    --download-url) download_url=${2:?}; shift 2 ;;
    --no-timestamp) no_timestamp=yes; shift ;;
    *) usage ;;
    esac
done
if [ -n "$pkcs12" ]; then
    [ -z "$cert$key" ] || fail "--sign-pkcs12 holds certificate and key: give no --sign-cert or --sign-key"
    credentials=(-pkcs12 "$pkcs12")
elif [ -n "$cert$key" ]; then
    [ -n "$cert" ] && [ -n "$key" ] || fail "--sign-cert and --sign-key go together"
    credentials=(-certs "$cert" -key "$key")
elif [ -n "$sign_url$timestamp$no_timestamp" ]; then
    fail "--sign-url, --timestamp and --no-timestamp need a certificate to sign with"
fi
if [ -n "${credentials+set}" ]; then
    [ -z "$timestamp" ] || [ -z "$no_timestamp" ] || fail "--timestamp and --no-timestamp exclude each other"
    [ -n "$timestamp$no_timestamp" ] ||
        fail "signing needs --timestamp URL, so that the signature outlives the certificate, or --no-timestamp"
fi
case "$download_url" in
"" | http://?* | https://?*) ;;
*) fail "--download-url takes an http:// or https:// address" ;;
esac
for file in "$pkcs12" "$cert" "$key"; do
    [ -z "$file" ] || [ -r "$file" ] || fail "cannot read $file"
done
# The password goes to the signing tool alone, not to the build's processes.
password=${OSTRAFEL_SIGN_PASSWORD-}
has_password=${OSTRAFEL_SIGN_PASSWORD+yes}
unset OSTRAFEL_SIGN_PASSWORD

tools/install-deps.sh

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    commit=$(git rev-parse --short HEAD)
    if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
        echo "release: the work tree has uncommitted changes: this is not the build of $commit" >&2
    fi
    echo "release: commit $commit, time stamps $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC')"
fi
export SOURCE_DATE_EPOCH
# Nothing of the person or the machine that builds reaches the package.
export LC_ALL=C TZ=UTC
umask 022

cached() { sed -n "s/^$1=//p" "$build/CMakeCache.txt"; }
if [ -n "$reuse" ]; then
    [ -f "$build/CMakeCache.txt" ] || fail "--reuse-build: no earlier build in $build"
    [ -z "$origin" ] || [ "$origin" = "$(cached OSTRAFEL_NEWS_ORIGIN:STRING)" ] ||
        fail "--reuse-build: $build was built for the news origin $(cached OSTRAFEL_NEWS_ORIGIN:STRING)"
else
    rm -rf "$build"
    configure=(cmake --preset win32-release-package -B "$build")
    [ -z "$origin" ] || configure+=(-DOSTRAFEL_NEWS_ORIGIN="$origin")
    "${configure[@]}" >/dev/null
fi
cmake --build "$build" --target Ostrafel -j2

version=$(cached CMAKE_PROJECT_VERSION:STATIC)
[ -n "$version" ] || fail "no project version in $build"
origin=$(cached OSTRAFEL_NEWS_ORIGIN:STRING)
echo "release: version $version, news from $origin"

program=$build/app/Ostrafel.exe
if [ -n "${credentials+set}" ]; then
    # osslsigncode writes no file that is there already.
    rm -rf "$build/signed"
    mkdir "$build/signed"
    signed=$build/signed/Ostrafel.exe
    sign=(osslsigncode sign "${credentials[@]}" -h sha256 -n "$(cached CMAKE_PROJECT_NAME:STATIC)"
        -i "${sign_url:-$origin}" -time "$SOURCE_DATE_EPOCH")
    [ -z "$timestamp" ] || sign+=(-ts "$timestamp")
    sign_file() { # in out
        if [ -n "$has_password" ]; then
            log=$("${sign[@]}" -readpass /dev/stdin -in "$1" -out "$2" 2>&1 <<<"$password") ||
                fail "signing failed: $log"
        else
            log=$("${sign[@]}" -in "$1" -out "$2" 2>&1 </dev/null) || fail "signing failed: $log"
        fi
    }
    sign_file "$program" "$signed"
    # Anyone must be able to strip the signature and find the program of this commit.
    osslsigncode remove-signature -in "$signed" -out "$build/signed/unsigned.exe" >/dev/null 2>&1 &&
        cmp -s "$build/signed/unsigned.exe" "$program" ||
        fail "without its signature, $signed is not the built program"
    echo "release: Ostrafel.exe signed (SHA-256, for ${sign_url:-$origin}, at $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC')${timestamp:+, time-stamped by $timestamp}), $(stat -c %s "$signed") bytes"
    program=$signed
fi

mkdir -p "$output"
zip=$output/Ostrafel-$version-win32.zip
# Debian's Python, like the rest of the tool chain: its zipfile and zlib make the bytes.
/usr/bin/python3 tools/make-release-zip.py --epoch "$SOURCE_DATE_EPOCH" --output "$zip" \
    "Ostrafel.exe=$program" \
    "README.txt=deploy/package/README.txt:text" \
    "LICENSE.txt=LICENSE:text"
(cd "$output" && sha256sum "$(basename "$zip")" >"$(basename "$zip").sha256")

echo "release: $zip, $(stat -c %s "$zip") bytes"
echo "release: SHA-256 $(cut -d' ' -f1 "$zip.sha256")"

# The installer: the same program, guide and licence; the maker's site for help.
msi=$output/Ostrafel-$version-win32.msi
unsigned_msi=$build/Ostrafel-$version-win32.msi
/usr/bin/python3 tools/make-release-msi.py --version "$version" --epoch "$SOURCE_DATE_EPOCH" \
    --help-link "$origin" --output "$unsigned_msi" "$program"
rm -f "$msi"
if [ -n "${credentials+set}" ]; then
    sign_file "$unsigned_msi" "$msi"
    # Anyone must be able to attach the signature to the package of this commit.
    rm -f "$build/signed/msi-signature.p7" "$build/signed/resigned.msi"
    # Attaching also checks the certificate's chain, which ends in a root that
    # this machine need not trust: the bytes decide.
    osslsigncode extract-signature -in "$msi" -out "$build/signed/msi-signature.p7" >/dev/null 2>&1 ||
        fail "no signature in $msi"
    osslsigncode attach-signature -sigin "$build/signed/msi-signature.p7" -in "$unsigned_msi" \
        -out "$build/signed/resigned.msi" >/dev/null 2>&1 || true
    cmp -s "$build/signed/resigned.msi" "$msi" || fail "$msi is not the built package with its signature attached"
else
    cp "$unsigned_msi" "$msi"
fi
(cd "$output" && sha256sum "$(basename "$msi")" >"$(basename "$msi").sha256")
echo "release: $msi${credentials+ (signed)}, $(stat -c %s "$msi") bytes"
echo "release: SHA-256 $(cut -d' ' -f1 "$msi.sha256")"

rm -rf "$output/winget"
if [ -n "$download_url" ]; then
    /usr/bin/python3 tools/make-winget-manifests.py --url "${download_url%/}/$(basename "$msi")" \
        --output "$output/winget" "$msi"
    echo "release: winget manifests in $output/winget"
else
    echo "release: no winget manifests: they need the packages' download address (--download-url URL)"
fi

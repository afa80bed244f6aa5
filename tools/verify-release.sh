#!/usr/bin/env bash
# Checks that release packages are the build of this checkout. Builds the program
# as tools/release.sh does, takes Ostrafel.exe out of each package, removes its
# signature if it has one and compares what remains with the build byte for byte,
# checks that the signature is all that was added, verifies the signature, and
# checks that the rest of the package is what tools/release.sh makes around that
# program. An installer package (.msi) is made again around its own program, the
# package's signature attached, and compared byte for byte; its signature is
# verified as the program's. Given a zip and an .msi, both must hold one program.
#
#   tools/verify-release.sh [--news-origin URL] [--ca FILE] [--signer-cert FILE]
#                           [--build-dir DIR] [--reuse-build] ZIP|MSI...
#
#   --news-origin  the news server the maker built for, as on the download page
#                  (default: the build's default origin)
#   --ca           the certificates (PEM) trusted for the signature
#                  (default: the system's, /etc/ssl/certs/ca-certificates.crt)
#   --signer-cert  the maker's certificate (PEM): the signature must be made with it,
#                  not just with any certificate that the trusted ones vouch for
#   --build-dir    the build folder, emptied first (default build/verify-release)
#   --reuse-build  keep the build folder of an earlier run (tools/release.sh --reuse-build)
#
# Prints every comparison and its result. Exit status: 0 the package is the build
# of this checkout and its signature, if any, verifies; 1 it is not, or it does not;
# 2 the program could not be built or the options are wrong.
set -euo pipefail
called_from=$PWD
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
usage() { sed -n '2,25p' "$0" >&2; exit 2; }
say() { echo "verify-release: $*"; }
from_caller() { case "$1" in /*) echo "$1" ;; *) echo "$called_from/$1" ;; esac; }

origin=
ca=
signer=
build=build/verify-release
reuse=
zip=
msi=
while [ $# -gt 0 ]; do
    case "$1" in
    --news-origin) origin=${2:?}; shift 2 ;;
    --ca) ca=$(from_caller "${2:?}"); shift 2 ;;
    --signer-cert) signer=$(from_caller "${2:?}"); shift 2 ;;
    --build-dir) build=${2:?}; shift 2 ;;
    --reuse-build) reuse=yes; shift ;;
    -*) usage ;;
    *.msi) [ -z "$msi" ] || usage; msi=$(from_caller "$1"); shift ;;
    *) [ -z "$zip" ] || usage; zip=$(from_caller "$1"); shift ;;
    esac
done
[ -n "$zip$msi" ] || usage
for file in "$zip" "$msi" "$ca" "$signer"; do
    [ -z "$file" ] || [ -r "$file" ] || { say "cannot read $file" >&2; exit 2; }
done

mismatches=0
result() { # what compared-equal
    if [ "$2" = yes ]; then
        say "$1: OK"
    else
        say "$1: MISMATCH"
        mismatches=$((mismatches + 1))
    fi
}
same() { cmp -s "$1" "$2" && echo yes || echo no; }
sha() { sha256sum "$1" | cut -d' ' -f1; }

for package in "$zip" "$msi"; do
    [ -z "$package" ] || say "package $package, SHA-256 $(sha "$package")"
done
release=(tools/release.sh --build-dir "$build" --output "$build/verify/built")
[ -z "$origin" ] || release+=(--news-origin "$origin")
[ -z "$reuse" ] || release+=(--reuse-build)
rm -rf "$build/verify"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"${release[@]}" >"$log" 2>&1 || { cat "$log" >&2; say "the build failed" >&2; exit 2; }
commit=$(git rev-parse --short HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] || commit="$commit with uncommitted changes"
built=$build/app/Ostrafel.exe
built_line=$(sed -n 's/^release: //p' "$log" | grep '^version')
say "built $commit: $built_line"
say "built Ostrafel.exe, SHA-256 $(sha "$built")"
version=$(sed -E 's/^version ([^,]*), news from .*/\1/' <<<"$built_line")
built_origin=${built_line##* news from }
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

# The signature of a signed file: verified against the trusted certificates, and
# with --signer-cert made by the maker's certificate.
check_signature() { # file what whose-signature
    local verify=(osslsigncode verify -in "$1") verified=no
    [ -z "$ca" ] || verify+=(-CAfile "$ca")
    [ -z "$signer" ] ||
        verify+=(-require-leaf-hash "sha256:$(openssl x509 -in "$signer" -outform DER | sha256sum | cut -d' ' -f1)")
    "${verify[@]}" >"$log" 2>&1 && verified=yes
    say "$2 signed by $(grep -m1 'Subject:' "$log" | sed 's/.*Subject: *//'), issued by $(grep -m1 'Issuer :' "$log" | sed 's/.*Issuer : *//'), at $(grep -m1 'Signing time:' "$log" | sed 's/.*Signing time: *//')"
    [ "$verified" = yes ] || grep -i -E 'error|mismatch|failed' "$log" | sed 's/^/verify-release:   /' || true
    trusted=${ca:-/etc/ssl/certs/ca-certificates.crt}
    result "$3, against the certificates of $trusted${signer:+ and the signer $signer}" "$verified"
}

# Every byte of a signed file is the unsigned one's or the signature's; the tool
# says whether the signature matches while it attaches, the verification follows.
check_attached() { # signed unsigned comparison
    local scratch signature resigned
    scratch=$(mktemp -d "$build/verify/attached.XXXXXX")
    signature=$scratch/signature.p7
    resigned=$scratch/resigned
    osslsigncode extract-signature -in "$1" -out "$signature" >/dev/null 2>&1 || true
    osslsigncode attach-signature -sigin "$signature" ${ca:+-CAfile "$ca"} -in "$2" -out "$resigned" \
        >/dev/null 2>&1 || true
    result "$3" "$(same "$resigned" "$1")"
}

is_signed() {
    rm -f "$build/verify/is-signed.p7"
    osslsigncode extract-signature -in "$1" -out "$build/verify/is-signed.p7" >/dev/null 2>&1
}

# A package's program: the build, or the build and a verified signature.
check_program() { # program where whose-signature
    if is_signed "$1"; then
        say "the $2 Ostrafel.exe is signed: $(stat -c %s "$1") bytes, SHA-256 $(sha "$1")"
        local unsigned
        unsigned=$(mktemp -d "$build/verify/unsigned.XXXXXX")/Ostrafel.exe
        osslsigncode remove-signature -in "$1" -out "$unsigned" >/dev/null 2>&1 || true
        result "the $2 Ostrafel.exe without its signature (SHA-256 $(sha "$unsigned" 2>/dev/null || echo none)) against the build, byte for byte" \
            "$(same "$unsigned" "$built")"
        check_attached "$1" "$built" \
            "the build with the signature of the $2 Ostrafel.exe attached against that program, byte for byte"
        check_signature "$1" "the $2 Ostrafel.exe" "$3"
    else
        say "the $2 Ostrafel.exe is not signed"
        result "the $2 Ostrafel.exe against the build, byte for byte" "$(same "$1" "$built")"
        [ -z "$signer" ] || result "a signature of the $2 Ostrafel.exe by $signer" no
    fi
}

# The entries of a zip as files in a folder, their names in order on the output.
unpack() { # zip folder
    /usr/bin/python3 - "$1" "$2" <<'PY'
import os, sys, zipfile
try:
    with zipfile.ZipFile(sys.argv[1]) as archive:
        entries = archive.infolist()
        for entry in entries:
            if entry.filename in ("", ".", "..") or entry.filename != os.path.basename(entry.filename):
                sys.exit(f"the entry {entry.filename!r} is not a file name")
        os.makedirs(sys.argv[2])
        for entry in entries:
            with open(os.path.join(sys.argv[2], entry.filename), "wb") as file:
                file.write(archive.read(entry))
except (OSError, zipfile.BadZipFile) as error:
    sys.exit(str(error))
print(" ".join(entry.filename for entry in entries))
PY
}
reference=("$build"/verify/built/*.zip)
names=$(unpack "${reference[0]}" "$build/verify/built/files")
say "the build's packages would be $(basename "${reference[0]}") and $(basename "${reference[0]%.zip}.msi")"

verify_zip() {
    local package_names
    if ! package_names=$(unpack "$zip" "$build/verify/package"); then
        result "reading the zip" no
        return
    fi
    result "entries ($package_names) against the build's ($names)" \
        "$([ "$package_names" = "$names" ] && echo yes || echo no)"
    [ "$package_names" = "$names" ] || { say "not a zip of this program"; return; }

    local program=$build/verify/package/Ostrafel.exe
    check_program "$program" "zip's" "the signature"

    # The rest of the package: what tools/release.sh zips around the package's program.
    local expected=$build/verify/expected.zip entries=() name
    for name in $names; do
        case "$name" in
        SHA256SUMS) ;;
        Ostrafel.exe) entries+=("$name=$program") ;;
        *)
            entries+=("$name=$build/verify/built/files/$name")
            result "$name against the build's" "$(same "$build/verify/package/$name" "$build/verify/built/files/$name")"
            ;;
        esac
    done
    /usr/bin/python3 tools/make-release-zip.py --epoch "$epoch" --output "$expected" "${entries[@]}"
    unpack "$expected" "$build/verify/expected" >/dev/null
    result "SHA256SUMS against the package's files" \
        "$(same "$build/verify/package/SHA256SUMS" "$build/verify/expected/SHA256SUMS")"
    result "the zip against tools/release.sh's zip of the build with the package's Ostrafel.exe, byte for byte" \
        "$(same "$zip" "$expected")"
}

# The installer: its files taken out (msiextract), the package made again around
# its program and compared with it once its signature is attached.
verify_msi() {
    local files=$build/verify/msi listed
    mkdir -p "$files"
    if ! listed=$(msiextract -C "$files" "$msi" 2>/dev/null | sort | paste -sd' '); then
        result "reading the .msi" no
        return
    fi
    local folder="$files/Program Files/Ostrafel"
    result "the .msi's files ($listed) against the program, guide and licence in Program Files/Ostrafel" \
        "$([ "$listed" = "Program Files/Ostrafel/LICENSE.txt Program Files/Ostrafel/Ostrafel.exe Program Files/Ostrafel/README.txt" ] && echo yes || echo no)"
    [ -f "$folder/Ostrafel.exe" ] || { say "not an installer of this program"; return; }
    local program=$folder/Ostrafel.exe name
    check_program "$program" ".msi's" "the signature of the .msi's Ostrafel.exe"
    for name in README.txt LICENSE.txt; do
        result "the .msi's $name against the build's" "$(same "$folder/$name" "$build/verify/built/files/$name")"
    done
    [ -z "$zip" ] ||
        result "the .msi's Ostrafel.exe against the zip's" "$(same "$program" "$build/verify/package/Ostrafel.exe")"

    local expected=$build/verify/expected.msi
    /usr/bin/python3 tools/make-release-msi.py --version "$version" --epoch "$epoch" --help-link "$built_origin" \
        --output "$expected" "$program"
    if is_signed "$msi"; then
        check_attached "$msi" "$expected" \
            "tools/release.sh's .msi around its Ostrafel.exe, with the .msi's signature attached, against the .msi, byte for byte"
        check_signature "$msi" "the .msi" "the .msi's signature"
    else
        say "the .msi is not signed"
        result "the .msi against tools/release.sh's .msi around the package's Ostrafel.exe, byte for byte" \
            "$(same "$msi" "$expected")"
        [ -z "$signer" ] || result "a signature of the .msi by $signer" no
    fi
}

[ -z "$zip" ] || verify_zip
[ -z "$msi" ] || verify_msi

if [ "$mismatches" -eq 0 ]; then
    if [ -n "$zip" ] && [ -n "$msi" ]; then
        say "PASSED: $(basename "$zip") and $(basename "$msi") are the build of $commit"
    else
        say "PASSED: $(basename "$zip$msi") is the build of $commit"
    fi
else
    say "FAILED: mismatches: $mismatches"
    exit 1
fi

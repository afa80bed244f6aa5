#!/usr/bin/env bash
# The Windows Installer package: tools/release.sh writes the same signed .msi
# twice, with what it should hold and nothing else, and winget manifests that
# agree with it; tools/verify-release.sh accepts it and refuses changed ones.
# Under 32-bit Wine, in a prefix made for the run: a silent install puts the
# package's program, guide and licence into the program folder, a Start-menu
# shortcut to the program and an entry under Apps & features; the installed
# program shows its window; a package of a higher version replaces it in place,
# one of a lower version is refused, silently with status 1603 and otherwise with
# a message box; a silent removal leaves nothing behind.
#
#   tests/release/installer-test.sh
#
# Exit status: 0 passed, 1 failed, 77 skipped (the reason is printed).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
source tools/program-window.sh
work=$top/build/installer-test
say() { echo "installer-test: $*"; }
fail() { say "FAILED: $*" >&2; exit 1; }
started=$SECONDS

wine_unavailable=
reason=$(tools/wine-32bit.sh) || wine_unavailable=$reason

rm -rf "$work"
mkdir -p "$work/keys"
keys=$work/keys
# Nothing listens there: the program's news requests, if any, stay on this machine.
origin=https://127.0.0.1:9
download=https://downloads.example.org/ostrafel/

# A throwaway code-signing certificate, RSA as a maker's should be, trusted here
# as its own authority.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Ostrafel installer test signer" \
    -addext basicConstraints=critical,CA:true -addext keyUsage=critical,digitalSignature,keyCertSign \
    -addext extendedKeyUsage=codeSigning -keyout "$keys/maker.key" -out "$keys/maker.pem" 2>/dev/null
# No time stamp: the test's two signed runs must give the same bytes.
signing=(--sign-cert "$keys/maker.pem" --sign-key "$keys/maker.key" --no-timestamp)

release() { # name release.sh-options...
    local name=$1
    shift
    bash tools/release.sh --build-dir "$work/build" --output "$work/$name" --news-origin "$origin" "$@" \
        >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; fail "tools/release.sh failed for the $name run"; }
}
say "signed release build"
release one "${signing[@]}" --download-url "$download"
say "second signed run of the same build, other local settings, no download address"
(umask 002 && TZ=Asia/Tehran LANG=fa_IR.UTF-8 release second --reuse-build "${signing[@]}")

msis=("$work"/one/Ostrafel-*-win32.msi)
[ -f "${msis[0]}" ] || fail "no .msi in $work/one"
msi=${msis[0]}
name=$(basename "$msi")
version=$(sed -E 's/^Ostrafel-(.*)-win32\.msi$/\1/' <<<"$name")
cmp "$msi" "$work/second/$name" || fail "the two runs made different packages"
(cd "$work/one" && sha256sum --quiet -c "$name.sha256") || fail "the .msi's .sha256 does not match"
say "both runs made the same $name: $(stat -c %s "$msi") bytes, SHA-256 $(sha256sum "$msi" | cut -d' ' -f1)"
[ ! -e "$work/second/winget" ] && grep -q "no winget manifests: they need the packages' download address" \
    "$work/second.log" || fail "without --download-url, manifests were written or nothing was said"
say "without a download address, no manifests and a message"

# What the package holds: msiinfo reads its tables and summary.
table() { msiinfo export "${2:-$msi}" "$1" | tr -d '\r' | tail -n +4; } # table [msi]
property() { table Property "${2:-}" | awk -F'\t' -v name="$1" '$1 == name { print $2 }'; } # name [msi]
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
product=$(property ProductCode)
for expected in "ProductName=Ostrafel" "ProductVersion=$version" "Manufacturer=Ostrafel contributors" \
    "ALLUSERS=1" "ARPNOMODIFY=1" "ARPHELPLINK=$origin" "ARPPRODUCTICON=Ostrafel.ico" \
    "UpgradeCode={CCEACA91-AE46-4457-9BC7-DE0E17A4F7AB}"; do
    [ "$(property "${expected%%=*}")" = "${expected#*=}" ] || fail "the package's property is not $expected"
done
[ "$(table File | cut -f3 | sort | paste -sd' ')" = "LICENSE.txt Ostrafel.exe README.txt" ] ||
    fail "the package installs other files: $(table File | cut -f3)"
for empty in Registry ServiceInstall CustomAction RemoveFile CreateFolder; do
    [ -z "$(table "$empty")" ] || fail "the package's $empty table is not empty"
done
! msiinfo tables "$msi" | grep -qx Environment || fail "the package changes environment variables"
table LaunchCondition | grep -qF "A newer version of Ostrafel is already installed" ||
    fail "the package has no message for a downgrade"
summary=$(msiinfo suminfo "$msi")
stamp=$(date -u -d "@$epoch" '+%a %b %e %H:%M:%S %Y')
grep -qx "Created: $stamp" <<<"$summary" && grep -qx "Last saved: $stamp" <<<"$summary" ||
    fail "the summary's times are not the commit's ($stamp): $summary"
say "the package: product $product, the properties, files and tables expected, the commit's time"

# The package's program is the zip's, signed; the package itself is signed.
mkdir "$work/files"
msiextract -C "$work/files" "$msi" >/dev/null
package_files=$work/files/Program\ Files/Ostrafel
/usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("Ostrafel.exe", sys.argv[2])' \
    "$work/one/Ostrafel-$version-win32.zip" "$work/zip"
cmp "$package_files/Ostrafel.exe" "$work/zip/Ostrafel.exe" || fail "the package's program is not the zip's"
osslsigncode verify -CAfile "$keys/maker.pem" -in "$msi" >"$work/verify-msi.log" 2>&1 ||
    { cat "$work/verify-msi.log" >&2; fail "osslsigncode does not verify the package's signature"; }
osslsigncode verify -CAfile "$keys/maker.pem" -in "$package_files/Ostrafel.exe" >/dev/null 2>&1 ||
    fail "the package's program is not signed"
say "the package and its program are signed; its program is the zip's"

# The manifests: what the package says, in the formats of winget's manifest schema 1.10.0.
check_manifests() { # folder msi url
    /usr/bin/python3 - "$@" <<'PY'
import hashlib, re, subprocess, sys, yaml
folder, msi, url = sys.argv[1:]
table = subprocess.run(["msiinfo", "export", msi, "Property"], check=True, capture_output=True, text=True).stdout
props = dict(line.split("\t", 1) for line in table.splitlines()[3:])
identifier = "Ostrafel.Ostrafel"
def load(suffix, kind):
    with open(f"{folder}/{identifier}{suffix}.yaml", encoding="utf-8") as file:
        data = yaml.safe_load(file)
    if data.get("ManifestType") != kind or data.get("ManifestVersion") != "1.10.0":
        sys.exit(f"{suffix}: not a {kind} manifest of version 1.10.0")
    return data
version, installer, locale = load("", "version"), load(".installer", "installer"), load(".locale.en-US", "defaultLocale")
segment = r'[^.\s\\/:*?"<>|\x01-\x1f]{1,32}'
locale_tag = r"([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*"
address = r"[Hh][Tt][Tt][Pp][Ss]?://.{1,2040}"
formats = {  # field: the schema's pattern and length, or its choices
    "PackageIdentifier": rf"{segment}(\.{segment}){{1,7}}",
    "PackageVersion": r'[^\\/:*?"<>|\x01-\x1f]{1,128}',
    "DefaultLocale": locale_tag, "PackageLocale": locale_tag, "InstallerLocale": locale_tag,
    "InstallerUrl": address, "PublisherUrl": address,
    "InstallerSha256": r"[A-Fa-f0-9]{64}",
    "MinimumOSVersion": r"\d{1,5}(\.\d{1,5}){0,3}",
    "ProductCode": r".{1,255}", "UpgradeCode": r".{1,255}",
    "Publisher": r".{2,256}", "PackageName": r".{2,256}", "DisplayName": r".{1,256}",
    "DisplayVersion": r".{1,128}", "License": r".{3,512}", "ShortDescription": r".{3,256}",
    "Tags": r".{1,40}",
    "InstallerType": ["msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa", "portable"],
    "Scope": ["user", "machine"],
    "UpgradeBehavior": ["install", "uninstallPrevious", "deny"],
    "Architecture": ["x86", "x64", "arm", "arm64", "neutral"],
    "InstallModes": ["interactive", "silent", "silentWithProgress"],
}
def check(data, where):
    for field, value in data.items():
        rule = formats.get(field)
        for item in value if isinstance(value, list) else [value]:
            if isinstance(item, dict):
                check(item, f"{where}{field}: ")
            elif isinstance(rule, str) and not re.fullmatch(rule, str(item)):
                sys.exit(f"{where}{field}: {item!r} is not in the schema's format")
            elif isinstance(rule, list) and item not in rule:
                sys.exit(f"{where}{field}: {item!r} is not one of the schema's choices")
required = {"version": (version, ["PackageIdentifier", "PackageVersion", "DefaultLocale"]),
            "installer": (installer, ["PackageIdentifier", "PackageVersion", "Installers"]),
            "defaultLocale": (locale, ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                                       "PackageName", "License", "ShortDescription"])}
for kind, (data, fields) in required.items():
    missing = [field for field in fields if field not in data]
    if missing:
        sys.exit(f"the {kind} manifest lacks {missing}")
    check(data, f"{kind}: ")
    if data["PackageIdentifier"] != identifier or data["PackageVersion"] != props["ProductVersion"]:
        sys.exit(f"the {kind} manifest is not of {identifier} {props['ProductVersion']}")
[entry] = installer["Installers"]
with open(msi, "rb") as package:
    sha256 = hashlib.sha256(package.read()).hexdigest()
expected = {"InstallerUrl": url, "InstallerSha256": sha256.upper(), "Architecture": "x86"}
if {field: entry.get(field) for field in expected} != expected:
    sys.exit(f"the installer {entry} is not {expected}")
if (installer.get("InstallerType"), installer.get("Scope"), installer.get("UpgradeBehavior")) != ("wix", "machine", "install"):
    sys.exit("the installer manifest is not of a per-machine WiX package that upgrades by installing")
arp = {"DisplayName": props["ProductName"], "Publisher": props["Manufacturer"], "DisplayVersion": props["ProductVersion"],
       "ProductCode": props["ProductCode"], "UpgradeCode": props["UpgradeCode"]}
if installer.get("ProductCode") != props["ProductCode"] or installer.get("AppsAndFeaturesEntries") != [arp]:
    sys.exit(f"the installer manifest's codes and entries are not the package's {arp}")
if locale["Publisher"] != props["Manufacturer"] or locale["PackageName"] != props["ProductName"]:
    sys.exit("the locale manifest's publisher or name is not the package's")
PY
}
check_manifests "$work/one/winget" "$msi" "$download$name" || fail "the winget manifests do not agree with the package"
# The check fails on a manifest with another checksum, or with a value the schema does not allow.
zeros=$(printf '0%.0s' {1..64})
for change in "s/^(    InstallerSha256: ).*/\\1$zeros/" 's/^Scope: .*/Scope: everyone/'; do
    rm -rf "$work/winget-changed"
    cp -r "$work/one/winget" "$work/winget-changed"
    sed -i -E "$change" "$work/winget-changed/Ostrafel.Ostrafel.installer.yaml"
    ! cmp -s "$work/one/winget/Ostrafel.Ostrafel.installer.yaml" "$work/winget-changed/Ostrafel.Ostrafel.installer.yaml" &&
        ! check_manifests "$work/winget-changed" "$msi" "$download$name" 2>/dev/null ||
        fail "the manifests' check passes the installer manifest changed by $change"
done
say "the winget manifests agree with the package and have the schema's formats"

# verify-release.sh: the packages pass; a changed package and one around a changed program fail.
verify() { # expected-status what-to-find packages...
    local expected=$1 wanted=$2 status=0
    shift 2
    bash tools/verify-release.sh --build-dir "$work/build" --reuse-build --news-origin "$origin" \
        --ca "$keys/maker.pem" --signer-cert "$keys/maker.pem" "$@" >"$work/verify.log" 2>&1 || status=$?
    if [ "$status" -ne "$expected" ] || ! grep -qF -- "$wanted" "$work/verify.log"; then
        cat "$work/verify.log" >&2
        fail "verify-release.sh: status $status and not \"$wanted\"; expected status $expected"
    fi
}
verify 0 "PASSED: Ostrafel-$version-win32.zip and $name are the build of" \
    "$work/one/Ostrafel-$version-win32.zip" "$msi"
say "verify-release.sh accepts the zip and the .msi"
mkdir "$work/changed"
cp "$msi" "$work/changed/$name"
msibuild "$work/changed/$name" -q "UPDATE Property SET Value='https://elsewhere.example' WHERE Property='ARPHELPLINK'"
verify 1 "the .msi's signature, against the certificates of $keys/maker.pem and the signer $keys/maker.pem: MISMATCH" \
    "$work/changed/$name"
grep -qF "with the .msi's signature attached, against the .msi, byte for byte: MISMATCH" "$work/verify.log" ||
    { cat "$work/verify.log" >&2; fail "the changed package is the build's with its signature"; }
say "verify-release.sh refuses the signed .msi with one property changed"
/usr/bin/python3 - "$package_files/Ostrafel.exe" "$work/changed/Ostrafel.exe" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 3] ^= 0x01
open(sys.argv[2], "wb").write(data)
PY
/usr/bin/python3 tools/make-release-msi.py --version "$version" --epoch "$epoch" --help-link "$origin" \
    --output "$work/changed/other-$name" "$work/changed/Ostrafel.exe"
verify 1 "the .msi's Ostrafel.exe without its signature" "$work/changed/other-$name"
grep -qF "against the build, byte for byte: MISMATCH" "$work/verify.log" ||
    { cat "$work/verify.log" >&2; fail "the changed program passes"; }
say "verify-release.sh refuses an .msi around a program with one byte changed"
say "package checks took $((SECONDS - started)) s"

if [ -n "$wine_unavailable" ]; then
    say "SKIPPED: installing under Wine: $wine_unavailable (everything else passed)"
    exit 77
fi

# Under Wine, in a prefix made for this run, whose local time is UTC's.
wine_started=$SECONDS
export TZ=UTC
session=$work/wine
trap 'tools/wine-session.sh stop "$session" || true' EXIT
trap 'exit 1' INT TERM HUP
tools/wine-session.sh start "$session" >/dev/null
drive_c=$session/prefix/drive_c
folder="$drive_c/Program Files (x86)/Ostrafel"
windows_path() { local path="Z:$1"; echo "${path//\//\\}"; }
wine_do() { tools/wine-run.sh "$session" "$@" 2>>"$work/wine.log"; }

msiexec_quietly() { # action package: prints the exit status of a silent msiexec
    local status=0
    wine_do msiexec "$1" "$(windows_path "$2")" /qn >>"$work/wine.log" || status=$?
    echo "$status"
}
# The entries under Apps & features named Ostrafel: key, then name=value lines.
arp_entries() {
    wine_do reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' |
        awk '/^HKEY/ { key = $0; next }
             NF >= 3 { name = $1; type = $2; sub(/^ *[^ ]+ +[^ ]+ +/, ""); values[key] = values[key] name "=" $0 "\n" }
             END { for (k in values) if (values[k] ~ /(^|\n)DisplayName=Ostrafel\n/) printf "%s\n%s", k, values[k] }'
}
shortcuts() { find "$drive_c" -path '*Start Menu/Programs*' -iname 'Ostrafel.lnk'; }
# The shell link's target, working folder and icon (the documented shell link format).
read_shortcut() { # lnk
    /usr/bin/python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
offset = 0x4C
if flags & 0x1:  # a target ID list
    offset += 2 + struct.unpack_from("<H", data, offset)[0]
target = ""
if flags & 0x2:  # link information: the local path of the target
    base = struct.unpack_from("<I", data, offset + 16)[0]
    target = data[offset + base:data.index(b"\0", offset + base)].decode("latin-1")
    offset += struct.unpack_from("<I", data, offset)[0]
strings = {}
for bit, name in ((0x4, "description"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
    if flags & bit:
        count = struct.unpack_from("<H", data, offset)[0]
        strings[name] = data[offset + 2:offset + 2 + 2 * count].decode("utf-16-le").rstrip("\0")
        offset += 2 + 2 * count
print(f"target={target}")
print(f"folder={strings.get('folder', '')}")
print(f"icon={strings.get('icon', '')}")
PY
}
unix_path() { local path=${1#C:\\}; echo "$drive_c/${path//\\//}"; }

say "installing $name silently (msiexec /i /qn)"
status=$(msiexec_quietly /i "$msi")
[ "$status" -eq 0 ] || { cat "$work/wine.log" >&2; fail "msiexec /i ended with status $status"; }
[ "$(ls "$folder" | paste -sd' ')" = "LICENSE.txt Ostrafel.exe README.txt" ] ||
    fail "the program folder holds: $(ls "$folder" 2>&1)"
for file in Ostrafel.exe README.txt LICENSE.txt; do
    cmp "$folder/$file" "$package_files/$file" || fail "the installed $file is not the package's"
    # The cabinet holds times to two seconds.
    modified=$(stat -c %Y "$folder/$file")
    offset=$((modified - epoch))
    [ "${offset#-}" -le 1 ] ||
        fail "the installed $file is dated $(date -u -d "@$modified"), not at the commit's time"
done
say "the program folder holds the package's Ostrafel.exe, README.txt and LICENSE.txt, dated $(date -u -d "@$epoch")"

mapfile -t links < <(shortcuts)
[ ${#links[@]} -eq 1 ] || fail "not one Ostrafel shortcut in the Start menu: ${links[*]}"
shortcut=$(read_shortcut "${links[0]}")
grep -qx 'target=C:\\Program Files (x86)\\Ostrafel\\Ostrafel.exe' <<<"$shortcut" &&
    grep -qx 'folder=C:\\Program Files (x86)\\Ostrafel\\' <<<"$shortcut" ||
    fail "the shortcut does not start the installed program: $shortcut"
icon=$(sed -n 's/^icon=//p' <<<"$shortcut")
cmp "$(unix_path "$icon")" app/Ostrafel.ico || fail "the shortcut's icon $icon is not the program's"
say "the Start-menu shortcut ${links[0]#"$drive_c"/}: ${shortcut//$'\n'/, }"

entries=$(arp_entries)
say "the entry under Apps & features: ${entries//$'\n'/, }"
[ "$(grep -c '^HKEY' <<<"$entries")" -eq 1 ] || fail "not one entry under Apps & features"
for expected in "DisplayName=Ostrafel" "DisplayVersion=$version" "Publisher=Ostrafel contributors" \
    "HelpLink=$origin" "NoModify=0x1" "UninstallString=MsiExec.exe /X$product"; do
    grep -qxF "$expected" <<<"$entries" || fail "the entry has no $expected"
done
grep -qF "Uninstall\\$product" <<<"$entries" || fail "the entry is not the product $product's"
packed=$(/usr/bin/python3 -c '
import sys
parts = sys.argv[1].strip("{}").split("-")
print("".join(p[::-1] for p in parts[:3]) + "".join(p[i:i + 2][::-1] for p in parts[3:] for i in range(0, len(p), 2)))' "$product")
product_icon=$(wine_do reg query "HKLM\\Software\\Classes\\Installer\\Products\\$packed" /v ProductIcon | tr -d '\r' |
    sed -n 's/^ *ProductIcon *REG_SZ *//p')
cmp "$(unix_path "$product_icon")" app/Ostrafel.ico || fail "the product's icon $product_icon is not the program's"
say "the product's icon for Apps & features: $product_icon"

window=$(show_program_window "$session" 'C:\Program Files (x86)\Ostrafel\Ostrafel.exe' "$work/program.log") ||
    { cat "$work/program.log" >&2; fail "the installed program showed no window"; }
say "the installed program starts and shows its window ($window)"

# A package of a higher version around the same program replaces it in place.
IFS=. read -r major minor patch <<<"$version"
newer=$major.$minor.$((patch + 1))
mkdir "$work/newer"
newer_msi=$work/newer/Ostrafel-$newer-win32.msi
/usr/bin/python3 tools/make-release-msi.py --version "$newer" --epoch "$epoch" --help-link "$origin" \
    --output "$newer_msi" "$package_files/Ostrafel.exe"
newer_product=$(property ProductCode "$newer_msi")
[ "$newer_product" != "$product" ] || fail "the versions $version and $newer share a product code"
status=$(msiexec_quietly /i "$newer_msi")
[ "$status" -eq 0 ] || { cat "$work/wine.log" >&2; fail "msiexec /i of version $newer ended with status $status"; }
entries=$(arp_entries)
[ "$(grep -c '^HKEY' <<<"$entries")" -eq 1 ] && grep -qxF "DisplayVersion=$newer" <<<"$entries" &&
    grep -qF "Uninstall\\$newer_product" <<<"$entries" ||
    fail "after the upgrade, not one entry of version $newer: $entries"
cmp "$folder/Ostrafel.exe" "$package_files/Ostrafel.exe" && [ "$(shortcuts | wc -l)" -eq 1 ] ||
    fail "after the upgrade, the program or its shortcut is not there"
say "version $newer replaces $version in place: one entry, version $newer"

status=$(msiexec_quietly /i "$msi")
# 1603, a fatal error; Wine's exit status keeps its low eight bits.
[ "$status" -eq $((1603 % 256)) ] || fail "installing version $version over $newer ended with status $status"
entries=$(arp_entries)
[ "$(grep -c '^HKEY' <<<"$entries")" -eq 1 ] && grep -qxF "DisplayVersion=$newer" <<<"$entries" ||
    fail "the older package changed the entry: $entries"
say "version $version is refused over $newer (status 1603), the entry stays"
# With its user interface, the refusal says why in a message box, saved as a picture.
wine_do msiexec /i "$(windows_path "$msi")" >>"$work/wine.log" &
refusing=$!
refusal=
for _ in $(seq 600); do
    refusal=$(xwininfo -display "$(cat "$session/display")" -root -tree | awk '/"Install Failed"/ { print $1; exit }')
    [ -z "$refusal" ] && kill -0 "$refusing" 2>/dev/null || break
    sleep 0.1
done
# The box may still be on its way to the screen: its picture is taken once it is there.
picture="no picture: the box was never on the screen long enough"
for _ in $(seq 50); do
    [ -n "$refusal" ] || break
    if import -display "$(cat "$session/display")" -window "$refusal" "$work/refusal.png" 2>/dev/null; then
        picture=$work/refusal.png
        break
    fi
    sleep 0.1
done
wine_do taskkill /im msiexec.exe >/dev/null || true
status=0
wait "$refusing" || status=$?
[ -n "$refusal" ] && [ "$status" -eq $((1603 % 256)) ] ||
    fail "installing version $version over $newer showed no message (status $status)"
say "with its user interface, the refusal shows a message box ($picture)"

status=$(msiexec_quietly /x "$newer_msi")
[ "$status" -eq 0 ] || fail "msiexec /x ended with status $status"
[ ! -e "$folder" ] || fail "the program folder is still there: $(ls "$folder")"
[ -z "$(shortcuts)" ] || fail "the shortcut is still there: $(shortcuts)"
[ -z "$(arp_entries)" ] || fail "the entry under Apps & features is still there"
[ -z "$(find "$drive_c/windows/Installer" -mindepth 1 -maxdepth 1 -name '{*}')" ] ||
    fail "the product's icon is still there"
! wine_do reg query "HKLM\\Software\\Classes\\Installer\\Products" /s 2>/dev/null | grep -q ProductName ||
    fail "the product is still registered"
say "msiexec /x removes the files, the folder, the shortcut, the entry and the product's icon"
say "under Wine: $((SECONDS - wine_started)) s; in all $((SECONDS - started)) s"
say "PASSED"

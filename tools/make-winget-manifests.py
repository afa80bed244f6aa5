#!/usr/bin/python3
"""Writes the winget manifests of a release's Windows Installer package.

    make-winget-manifests.py --url INSTALLER_URL --output FOLDER MSI

Three files of manifest version 1.10.0 (the version, the installer and the
default locale, en-US), for winget's community repository or a private source.
Everything the package itself says (name, publisher, version, product and
upgrade codes, the maker's site) is read from the package, so that the
manifests and what the package writes under Apps & features always agree; the
installer's SHA-256 is the package's.
"""
import argparse
import hashlib
import json
import os
import subprocess

IDENTIFIER = "Ostrafel.Ostrafel"
LOCALE = "en-US"
MANIFEST_VERSION = "1.10.0"
SCHEMA = "https://aka.ms/winget-manifest.{}.1.10.0.schema.json"


def package_properties(msi):
    table = subprocess.run(["msiinfo", "export", msi, "Property"], check=True,
                           capture_output=True, text=True).stdout
    # Three lines of column names, types and table name; then name TAB value.
    return dict(line.split("\t", 1) for line in table.splitlines()[3:])


def scalar(value):
    # Double-quoted YAML scalars are JSON strings.
    return json.dumps(value, ensure_ascii=False)


def write(folder, name, kind, lines):
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as file:
        file.write(f"# yaml-language-server: $schema={SCHEMA.format(kind)}\n\n")
        file.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("msi")
    args = parser.parse_args()

    properties = package_properties(args.msi)
    with open(args.msi, "rb") as package:
        sha256 = hashlib.sha256(package.read()).hexdigest().upper()
    version = properties["ProductVersion"]
    head = [f"PackageIdentifier: {IDENTIFIER}", f"PackageVersion: {scalar(version)}"]
    tail = [f"ManifestVersion: {MANIFEST_VERSION}"]

    os.makedirs(args.output, exist_ok=True)
    write(args.output, f"{IDENTIFIER}.yaml", "version", head + [
        f"DefaultLocale: {LOCALE}",
        "ManifestType: version",
    ] + tail)
    # The package replaces an older version in place (a major upgrade), so an
    # upgrade is an install.
    write(args.output, f"{IDENTIFIER}.installer.yaml", "installer", head + [
        f"InstallerLocale: {LOCALE}",
        "MinimumOSVersion: 6.0.0.0",
        "InstallerType: wix",
        "Scope: machine",
        "InstallModes:",
        "  - interactive",
        "  - silent",
        "  - silentWithProgress",
        "UpgradeBehavior: install",
        f"ProductCode: {scalar(properties['ProductCode'])}",
        "AppsAndFeaturesEntries:",
        f"  - DisplayName: {scalar(properties['ProductName'])}",
        f"    Publisher: {scalar(properties['Manufacturer'])}",
        f"    DisplayVersion: {scalar(version)}",
        f"    ProductCode: {scalar(properties['ProductCode'])}",
        f"    UpgradeCode: {scalar(properties['UpgradeCode'])}",
        "Installers:",
        "  - Architecture: x86",
        f"    InstallerUrl: {scalar(args.url)}",
        f"    InstallerSha256: {sha256}",
        "ManifestType: installer",
    ] + tail)
    write(args.output, f"{IDENTIFIER}.locale.{LOCALE}.yaml", "defaultLocale", head + [
        f"PackageLocale: {LOCALE}",
        f"Publisher: {scalar(properties['Manufacturer'])}",
        f"PublisherUrl: {scalar(properties['ARPHELPLINK'])}",
        f"PackageName: {scalar(properties['ProductName'])}",
        "License: MIT",
        "ShortDescription: Peak water demand in US gallons per minute from water supply fixture units.",
        "Tags:",
        "  - calculator",
        "  - plumbing",
        "ManifestType: defaultLocale",
    ] + tail)


if __name__ == "__main__":
    main()

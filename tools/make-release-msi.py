#!/usr/bin/python3
"""Writes the Windows Installer package so that the same files always give the same bytes.

    make-release-msi.py --version X.Y.Z --epoch SECONDS --help-link URL --output MSI PROGRAM

wixl builds the package from deploy/msi/Ostrafel.wxs around PROGRAM, with the
user guide and the licence written as in the zip (make-release-zip.py's text
files) and the program's icon for the shortcut and Apps & features. The product
code is derived from the version alone (one per version, as Windows Installer's
major upgrades want); the package code from the version, the time, the help
link, the WiX source and every file that goes in, so that two different packages
never share one. The files reach the cabinet with the date and time of --epoch
(UTC; the commit time).

wixl writes a random package code and the wall-clock time into the summary
information; msitools' library (libmsi, through its GObject bindings) replaces
them afterwards with the derived code and --epoch.
"""
import argparse
import hashlib
import importlib.util
import os
import subprocess
import sys
import tempfile
import uuid

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(TOP, "deploy", "msi", "Ostrafel.wxs")
# What goes in beside the program, by the names that the WiX source gives them.
FILES = [("README.txt", "deploy/package/README.txt:text"), ("LICENSE.txt", "LICENSE:text"),
         ("Ostrafel.ico", "app/Ostrafel.ico")]
# The name space of the codes derived here; never to change, or the codes of
# every version change with it.
CODES = uuid.UUID("490D6831-8884-43A7-8A50-8C47FC4CAB4F")
FILETIME_1970 = 11644473600  # seconds from 1601, where Windows counts from, to 1970


def read_files(program):
    spec = importlib.util.spec_from_file_location("make_release_zip", os.path.join(TOP, "tools", "make-release-zip.py"))
    zip_tool = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(zip_tool)
    return [zip_tool.contents(f"Ostrafel.exe={program}")] + \
        [zip_tool.contents(f"{name}={os.path.join(TOP, path)}") for name, path in FILES]


def code(text):
    return "{" + str(uuid.uuid5(CODES, text)).upper() + "}"


def product_code(version):
    return code(f"product {version}")


def package_code(version, epoch, help_link, files):
    with open(SOURCE, "rb") as source:
        parts = [f"package {version}", str(epoch), help_link, hashlib.sha256(source.read()).hexdigest()]
    parts += [f"{name} {hashlib.sha256(data).hexdigest()}" for name, data in files]
    return code("\n".join(parts))


def pin_summary(path, package, epoch):
    database = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
    summary = Libmsi.SummaryInfo.new(database, 20)
    summary.set_string(Libmsi.Property.UUID, package)
    filetime = (epoch + FILETIME_1970) * 10_000_000
    summary.set_filetime(Libmsi.Property.CREATED_TM, filetime)
    summary.set_filetime(Libmsi.Property.LASTSAVED_TM, filetime)
    summary.persist()
    database.commit()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--help-link", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("program")
    args = parser.parse_args()

    files = read_files(args.program)
    output = os.path.abspath(args.output)
    partial = output + ".part"
    with tempfile.TemporaryDirectory() as staging:
        for name, data in files:
            path = os.path.join(staging, name)
            with open(path, "wb") as file:
                file.write(data)
            os.utime(path, (args.epoch, args.epoch))
        build = ["wixl", "--arch", "x86", "--output", partial,
                 "--define", f"Version={args.version}",
                 "--define", f"ProductCode={product_code(args.version)}",
                 "--define", f"HelpLink={args.help_link}", SOURCE]
        # wixl finds the files in the folder where it runs and writes the
        # cabinet's times as local times: UTC's.
        result = subprocess.run(build, cwd=staging, env=dict(os.environ, TZ="UTC"),
                                capture_output=True, text=True)
        if result.returncode != 0 or not os.path.exists(partial):
            sys.exit(f"make-release-msi: wixl failed:\n{result.stderr}")
    pin_summary(partial, package_code(args.version, args.epoch, args.help_link, files), args.epoch)
    os.replace(partial, output)


if __name__ == "__main__":
    main()

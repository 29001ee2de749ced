#!/usr/bin/env python3
"""Makes a signed update image, the signature of the Debian package, and their manifest. docs/updates.md describes
them."""

import argparse
import base64
import datetime
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import tarfile
import tempfile

IDENTIFIER = "org.pelorin.Pelorin"


def openssl(*arguments):
    return subprocess.run(["openssl", *arguments], check=True, stdout=subprocess.PIPE).stdout


def sha256(path):
    with path.open("rb") as file:
        return hashlib.file_digest(file, "sha256").hexdigest()


def describe(path):
    if path.is_dir():
        return "folder"
    return ("program " if path.stat().st_mode & 0o100 else "file ") + sha256(path)


def sign_file(path, key, signature):
    openssl("pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", path, "-out", signature)


def sign(bundle, key):
    entries = sorted((os.fsencode(path.relative_to(bundle)), describe(path).encode()) for path in bundle.rglob("*"))
    with tempfile.NamedTemporaryFile() as listing:
        listing.write(b"".join(field + b"\0" for entry in [[IDENTIFIER.encode()], *entries] for field in entry))
        listing.flush()
        sign_file(listing.name, key, bundle / "Signature")


def publish_package(package, options):
    """Copies the Debian package beside the image, signs its bytes, and answers its entry in the manifest."""
    published = options.output / package.name
    if published.resolve() != package.resolve():
        shutil.copy(package, published)
    signature = published.with_name(published.name + ".sig")
    sign_file(published, options.key, signature)
    return {"downloadURL": f"https://{options.host}/mac/{published.name}", "sha256": sha256(published),
            "signatureURL": f"https://{options.host}/mac/{signature.name}"}


def anonymous(member):
    member.uid = member.gid = 0
    member.uname = member.gname = "root"
    return member


def make(options):
    image = options.output / f"Pelorin-{options.version}-{options.build}.tar.gz"
    image.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=options.output) as folder:
        bundle = pathlib.Path(folder) / "Pelorin.app"
        (bundle / "bin").mkdir(parents=True)
        for program in options.programs:
            shutil.copy(program, bundle / "bin")
        information = {"CFBundleIdentifier": IDENTIFIER, "CFBundleShortVersionString": options.version,
                       "CFBundleVersion": str(options.build)}
        (bundle / "Info.json").write_text(json.dumps(information, indent=4) + "\n")
        sign(bundle, options.key)
        with tarfile.open(image, "w:gz", compresslevel=options.compression) as archive:
            archive.add(bundle, bundle.name, filter=anonymous)

    manifest = {"version": options.version, "build": options.build,
                "minimumSystemVersion": options.minimum_kernel,
                "downloadURL": f"https://{options.host}/mac/{image.name}", "sha256": sha256(image),
                "notes": options.note, "publishedAt": datetime.date.today().isoformat()}
    if options.package:
        manifest["debianPackage"] = publish_package(options.package, options)
    (options.output / "update.json").write_text(json.dumps(manifest, indent=4) + "\n")
    print(image, options.output / "update.json", sep="\n")


def public_key(options):
    print(base64.b64encode(openssl("pkey", "-in", options.key, "-pubout", "-outform", "DER")[-32:]).decode())


parser = argparse.ArgumentParser(description=__doc__)
parser.add_argument("key", type=pathlib.Path, help="the private Ed25519 key, as PEM")
commands = parser.add_subparsers(required=True)
commands.add_parser("public-key", help="print the value of PELORIN_UPDATE_KEY").set_defaults(run=public_key)
maker = commands.add_parser("make", help="write the image and update.json")
maker.set_defaults(run=make)
maker.add_argument("programs", nargs="+", type=pathlib.Path)
maker.add_argument("--output", required=True, type=pathlib.Path)
maker.add_argument("--version", required=True)
maker.add_argument("--build", required=True, type=int)
maker.add_argument("--host", default="updates.pelorin.example")
maker.add_argument("--note", action="append", default=[], help="a line of the release notes")
maker.add_argument("--minimum-kernel")
maker.add_argument("--package", type=pathlib.Path, help="the Debian package of the same build, for installed copies")
maker.add_argument("--compression", type=int, default=9)
arguments = parser.parse_args()
arguments.run(arguments)

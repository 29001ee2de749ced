"""Pelorin replaces itself with a newer build from the update server."""

import contextlib
import hashlib
import json
import os
import pathlib
import shutil
import signal
import subprocess
import types
import unittest

from desktop import *

BUILD = pathlib.Path(os.environ["PELORIN_BUILD"])
SERVER = pathlib.Path(os.environ["PELORIN_SANDBOX"]) / "updates"
BUNDLE = pathlib.Path.home() / "My Programs" / "Pelorin.app"
PROGRAM = BUNDLE / "bin" / "Pelorin"
CACHE = pathlib.Path(os.environ["XDG_CACHE_HOME"]) / "org.pelorin.Pelorin"
DOWNLOADS = pathlib.Path.home() / "Downloads"
TRUSTING = BUILD / "tests/trusting/Pelorin"
PACKAGES = pathlib.Path.home() / "packages"

GROUP = {"id": "6F9619FF-8B86-4011-B42D-00C04FC964F1", "name": "Office", "color": "blue", "notify": False,
         "webhookURL": "", "paused": False}
MONITOR = {"id": "6F9619FF-8B86-4011-B42D-00C04FC964F2", "groupID": GROUP["id"], "name": "Intranet", "kind": "http",
           "target": "http://lab.test/", "interval": 60, "timeout": 10, "failuresBeforeAlert": 2,
           "expectedStatus": "200-399", "keyword": "", "expectedAddress": "", "paused": False}


def publish(build, package=None, key=BUILD / "tests/trusting/key.pem"):
    """Packages the link of Pelorin that trusts the tests' key, and returns the image."""
    return run(os.environ["PELORIN_SOURCE"] + "/packaging/image.py", key, "make", TRUSTING, "--output", SERVER,
               "--version", f"1.{build}", "--build", str(build), "--compression", "0", "--note", "Faster pings",
               *(["--package", package] if package else [])).splitlines()[0]


def debian_package(version):
    """A package named pelorin of that version, under the name that the release of build 42 has."""
    folder = PACKAGES / version
    (folder / "DEBIAN").mkdir(parents=True, exist_ok=True)
    (folder / "DEBIAN/control").write_text(f"Package: pelorin\nVersion: {version}\nArchitecture: all\n"
                                            "Maintainer: Pelorin <packages@pelorin.example>\nDescription: Pelorin\n")
    package = PACKAGES / "pelorin_1.0.0-42_all.deb"
    run("dpkg-deb", "--root-owner-group", "-b", folder, package)
    return package


def cut_short(package):
    with package.open("r+b") as file:
        file.truncate(package.stat().st_size - 10)
    return package


def installed_by_dpkg(version):
    """A dpkg database in which the package pelorin of that version holds the program that trusts the tests' key."""
    database = pathlib.Path.home() / "dpkg"
    (database / "info").mkdir(parents=True, exist_ok=True)
    (database / "info/pelorin.list").write_text(f"/.\n{TRUSTING.parent}\n{TRUSTING}\n")
    (database / "status").write_text(f"Package: pelorin\nStatus: install ok installed\nVersion: {version}\n")
    return {"DPKG_ADMINDIR": str(database)}


def leftovers():
    return [*CACHE.glob("**/*.deb"), *CACHE.glob("**/*.tar.gz"), *DOWNLOADS.glob("*")]


class Environment(contextlib.AbstractContextManager):
    """Variables that the programs started meanwhile inherit."""

    def __init__(self, **values):
        self.values = values
        self.earlier = {}

    def __enter__(self):
        self.earlier = {name: os.environ.get(name) for name in self.values}
        os.environ.update(self.values)
        return self

    def __exit__(self, *_):
        for name, value in self.earlier.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


class PackageKit(contextlib.AbstractContextManager):
    """The stand-in for PackageKit on the sandbox's system bus, and what it was asked to install."""

    def __init__(self):
        self.process = subprocess.Popen(["packagekit", "installs"], stdout=subprocess.PIPE, text=True)
        assert self.process.stdout.readline() == "ready\n"

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait()

    def calls(self):
        self.process.terminate()
        return [line.split() for line in self.process.stdout.read().splitlines() if line.startswith("InstallFiles")]


def relaunched_process():
    for process in pathlib.Path("/proc").glob("[0-9]*"):
        with contextlib.suppress(OSError):
            if (process / "exe").readlink() == PROGRAM:
                return int(process.name)
    return None


def check_for_updates(pelorin):
    pelorin.click("Menu")
    pelorin.click("Check for Updates…")


class Relaunched(Program):
    """The copy that the updater has started, which is no child of ours."""

    def __init__(self, predecessor):
        self.atspi = predecessor.atspi
        self.process = types.SimpleNamespace(pid=wait_for(relaunched_process, "the new build to start"))

    def quit(self):
        os.kill(self.process.pid, signal.SIGTERM)
        wait_for(lambda: not relaunched_process(), "the new build to end")


class Update(Scenario):
    @classmethod
    def setUpClass(cls):
        BUNDLE.parent.mkdir()
        run("tar", "-xf", publish(41), "-C", BUNDLE.parent)
        publish(42)
        manifest = json.loads((SERVER / "update.json").read_text())
        (SERVER / "update.json").write_text(json.dumps({**manifest, "downloadURL": manifest["downloadURL"] + "?held"}))

    def test_comes_back_as_the_next_build_with_its_monitors_and_settings(self):
        (SERVER / "go").unlink(missing_ok=True)
        DATA.mkdir(parents=True)
        (DATA / "monitors.json").write_text(json.dumps({"groups": [GROUP], "monitors": [MONITOR]}))
        write_settings(appearance="dark")

        old = self.launch(program=PROGRAM)
        old.find("You have 1.41. Pelorin installs the update and reopens by itself.")
        old.find("Faster pings")
        old.click("Later")
        old.wait_until_gone("Faster pings")
        check_for_updates(old)
        old.click("Download & Install")
        old.find("Downloading… 50%")
        (SERVER / "go").touch()
        self.assertEqual(old.process.wait(60), 0)

        new = Relaunched(old)
        self.addCleanup(new.quit)
        self.assertEqual(os.listdir(BUNDLE.parent), ["Pelorin.app"])
        self.assertEqual(settings()["appearance"], "dark")
        self.assertIn("lastUpdateCheck", settings())
        new.click("Infra Monitor")
        new.find("Intranet")
        check_for_updates(new)
        new.find("Pelorin 1.42 is the latest version.")

    def test_refuses_an_older_build_that_the_manifest_calls_newer(self):
        published = (SERVER / "update.json").read_text()
        self.addCleanup((SERVER / "update.json").write_text, published)
        (SERVER / "go").touch()
        publish(30)
        manifest = json.loads((SERVER / "update.json").read_text())
        (SERVER / "update.json").write_text(json.dumps({**manifest, "version": "1.50", "build": 50}))
        installed = PROGRAM.read_bytes()

        pelorin = self.launch(program=PROGRAM)
        pelorin.find("Pelorin 1.50 is available")
        pelorin.click("Download & Install")
        pelorin.find("The download couldn't be verified and was deleted.")
        self.assertEqual(PROGRAM.read_bytes(), installed)
        self.assertEqual(os.listdir(BUNDLE.parent), ["Pelorin.app"])
        self.assertEqual(list(CACHE.glob("**/*.tar.gz")), [])
        self.assertFalse(DOWNLOADS.exists() and os.listdir(DOWNLOADS))
        pelorin.find("The update couldn't be installed")
        pelorin.click("OK")
        pelorin.wait_until_gone("The update couldn't be installed")

    def test_a_build_folder_copy_promises_no_reopening_and_saves_the_image_to_downloads(self):
        (SERVER / "go").touch()
        opener = pathlib.Path.home() / "bin"
        opener.mkdir(exist_ok=True)
        (opener / "xdg-open").write_text('#!/bin/sh\necho "$@" >>"$HOME/opened"\n')
        (opener / "xdg-open").chmod(0o755)
        self.addCleanup(shutil.rmtree, DOWNLOADS, ignore_errors=True)
        with Environment(PATH=f"{opener}:{os.environ['PATH']}"):
            pelorin = self.launch(program=TRUSTING)
        sheet = pelorin.find("Software Update", "dialog")
        offer = ("You have 1.0.0. This copy can't replace itself: the verified update will be saved to Downloads and "
                 "shown in the file manager.")
        pelorin.find(offer)
        self.assertEqual(sheet.description, f"Pelorin 1.42 is available. {offer}")
        self.assertFalse([text for text in pelorin.texts() if "reopen" in text])
        pelorin.click("Download to Downloads")
        wait_for(lambda: (DOWNLOADS / "Pelorin-1.42-42.tar.gz").exists(), "the image in Downloads")
        pelorin.wait_until_gone(offer)
        image = SERVER / "Pelorin-1.42-42.tar.gz"
        self.assertEqual((DOWNLOADS / image.name).read_bytes(), image.read_bytes())
        wait_for(lambda: (pathlib.Path.home() / "opened").exists(), "the file manager")
        self.assertEqual((pathlib.Path.home() / "opened").read_text(), f"file://{DOWNLOADS}\n")
        self.assertIsNone(pelorin.process.poll())
        self.assertEqual(list(CACHE.glob("**/*.tar.gz")), [])

    def test_a_build_folder_copy_without_a_file_manager_says_where_the_image_went(self):
        (SERVER / "go").touch()
        self.addCleanup(lambda: DOWNLOADS.unlink() if DOWNLOADS.is_file() else shutil.rmtree(DOWNLOADS, True))
        pelorin = self.launch(program=TRUSTING)
        pelorin.click("Download to Downloads")
        saved = "It is saved as “~/Downloads/Pelorin-1.42-42.tar.gz”."
        pelorin.find(saved)
        self.assertEqual(pelorin.find("Software Update", "dialog").description, f"Update saved to Downloads. {saved}")
        image = SERVER / "Pelorin-1.42-42.tar.gz"
        self.assertEqual((DOWNLOADS / image.name).read_bytes(), image.read_bytes())
        key("Return")
        pelorin.wait_until_gone(saved)

        shutil.rmtree(DOWNLOADS)
        DOWNLOADS.write_text("")
        check_for_updates(pelorin)
        pelorin.click("Download to Downloads")
        pelorin.find(f"Couldn't save the update: “{DOWNLOADS}” isn't a folder. The download was deleted.")
        pelorin.find("The update couldn't be saved")
        self.assertEqual(list(CACHE.glob("**/*.tar.gz")), [])

    def test_a_packaged_copy_hands_only_the_signed_newer_package_to_packagekit(self):
        (SERVER / "go").touch()
        for name in "update.json", "Pelorin-1.42-42.tar.gz":
            self.addCleanup((SERVER / name).write_bytes, (SERVER / name).read_bytes())
        stranger = PACKAGES / "stranger.pem"
        PACKAGES.mkdir(exist_ok=True)
        run("openssl", "genpkey", "-algorithm", "ed25519", "-out", stranger)
        write_settings(autoCheckUpdates=False)
        maker = BUILD / "tests/trusting/key.pem"
        unverified = "The download couldn't be verified and was deleted."
        # Each makes its package when its turn comes, since all have the same name.
        refused = {
            "a stranger's signature": (lambda: debian_package("1.0.0-42"), stranger, unverified),
            "an older version": (lambda: debian_package("0.9.0-42"), maker, unverified),
            "a package cut short before it was signed": (lambda: cut_short(debian_package("1.0.0-42")), maker,
                                                         "The package is incomplete or damaged and was deleted."),
        }
        for case, (package, key, told) in refused.items():
            with self.subTest(case), PackageKit() as packagekit, Environment(**installed_by_dpkg("1.0.0-41")):
                publish(42, package(), key)
                pelorin = self.launch(program=TRUSTING)
                check_for_updates(pelorin)
                pelorin.find("Pelorin 1.42 is available")
                pelorin.click("Download & Install")
                pelorin.find(told)
                pelorin.find("The update couldn't be installed")
                self.assertEqual(packagekit.calls(), [])
                self.assertEqual(leftovers(), [])
                pelorin.quit()

        with PackageKit() as packagekit, Environment(**installed_by_dpkg("1.0.0-41")):
            publish(42, debian_package("1.0.0-42"))
            pelorin = self.launch(program=TRUSTING)
            check_for_updates(pelorin)
            pelorin.find("You have 1.0.0. The verified Debian package goes to the system's installer, which asks for "
                         "an administrator's password.")
            pelorin.click("Download & Install")
            pelorin.find("Pelorin 1.42 is installed")
            digest = hashlib.sha256((SERVER / "pelorin_1.0.0-42_all.deb").read_bytes()).hexdigest()
            [[_, flags, hints, handed, path]] = packagekit.calls()
            self.assertEqual((flags, hints, handed), ("0", "interactive=true", digest))
            self.assertTrue(path.startswith(f"{CACHE}/update/"), path)
            self.assertEqual(leftovers(), [])

    def test_the_shipped_program_does_not_trust_the_tests_key(self):
        (SERVER / "go").touch()
        write_settings(autoCheckUpdates=False)
        pelorin = self.launch()
        check_for_updates(pelorin)
        pelorin.click("Download to Downloads")
        pelorin.find("The download couldn't be verified and was deleted.")
        pelorin.find("The update couldn't be saved")
        pelorin.click("OK")
        pelorin.wait_until_gone("The update couldn't be saved")


if __name__ == "__main__":
    unittest.main()

"""Pelorin replaces itself with a newer build from the update server."""

import contextlib
import json
import os
import pathlib
import signal
import types
import unittest

from desktop import *

BUILD = pathlib.Path(os.environ["PELORIN_BUILD"])
SERVER = pathlib.Path(os.environ["PELORIN_SANDBOX"]) / "updates"
BUNDLE = pathlib.Path.home() / "My Programs" / "Pelorin.app"
PROGRAM = BUNDLE / "bin" / "Pelorin"
CACHE = pathlib.Path(os.environ["XDG_CACHE_HOME"]) / "org.pelorin.Pelorin"
DOWNLOADS = pathlib.Path.home() / "Downloads"

GROUP = {"id": "6F9619FF-8B86-4011-B42D-00C04FC964F1", "name": "Office", "color": "blue", "notify": False,
         "webhookURL": "", "paused": False}
MONITOR = {"id": "6F9619FF-8B86-4011-B42D-00C04FC964F2", "groupID": GROUP["id"], "name": "Intranet", "kind": "http",
           "target": "http://lab.test/", "interval": 60, "timeout": 10, "failuresBeforeAlert": 2,
           "expectedStatus": "200-399", "keyword": "", "expectedAddress": "", "paused": False}


def publish(build):
    """Packages the link of Pelorin that trusts the tests' key, and returns the image."""
    return run(os.environ["PELORIN_SOURCE"] + "/packaging/image.py", BUILD / "tests/trusting/key.pem", "make",
               BUILD / "tests/trusting/Pelorin", "--output", SERVER, "--version", f"1.{build}", "--build", str(build),
               "--compression", "0", "--note", "Faster pings").splitlines()[0]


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
        pelorin.click("OK")
        pelorin.wait_until_gone("Update check failed")

    def test_the_shipped_program_does_not_trust_the_tests_key(self):
        (SERVER / "go").touch()
        write_settings(autoCheckUpdates=False)
        pelorin = self.launch()
        check_for_updates(pelorin)
        pelorin.click("Download & Install")
        pelorin.find("The download couldn't be verified and was deleted.")
        pelorin.click("OK")
        pelorin.wait_until_gone("Update check failed")


if __name__ == "__main__":
    unittest.main()

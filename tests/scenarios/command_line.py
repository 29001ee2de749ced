"""What "--help" prints and what the manual pages say, which the package installs."""

import gzip
import os
import pathlib
import re
import socket
import subprocess
import unittest

PAGES = pathlib.Path(os.environ["PELORIN_BUILD"]) / "packaging"


def help_sections(program):
    """The usage lines, then each section's title with its paragraph and its terms and texts."""
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    usage, _, rest = text.partition("\n\n")
    sections = [["usage", re.sub(r"^(Usage: | {7})", "", usage, flags=re.M).splitlines()]]
    for line in rest.partition("\n\n")[2].splitlines():
        entries = sections[-1][1]
        if not line:
            continue
        if title := re.fullmatch(r"(\S.*):", line):
            sections.append([title[1].lower(), []])
        elif entry := re.fullmatch(r"  (\S.*?)(?: {2,}(.*))?", line):
            entries.append(list(entry.groups()))
        elif line.startswith(" " * 28):
            entries[-1][1] = " ".join(filter(None, [entries[-1][1], line.strip()]))
        elif entries and isinstance(entries[-1], str):
            entries[-1] += " " + line
        else:
            entries.append(line)
    return sections


def page_sections(program):
    """The same, read from the manual page."""
    page = gzip.decompress((PAGES / f"{program}.1.gz").read_bytes()).decode()
    plain = lambda text: re.sub(r"\\f[BIR]", "", text).replace("\\-", "-").replace("\\e", "\\").replace("\\&", "")
    sections = []
    lines = iter(page.splitlines())
    for line in lines:
        if line.startswith(".SH "):
            title = plain(line[4:]).lower()
            sections.append(["usage" if title == "synopsis" else title, []])
        elif line == ".TP":
            sections[-1][1].append([plain(next(lines)), plain(next(lines))])
        elif sections and not line.startswith("."):
            sections[-1][1].append(plain(line))
    return [section for section in sections if section[0] not in ("name", "description")]


class CommandLine(unittest.TestCase):
    def test_the_manual_pages_say_what_help_prints(self):
        for program in ("pelorin", "pelorin-widget"):
            with self.subTest(program):
                self.maxDiff = None
                self.assertEqual(page_sections(program), help_sections(program))
                printed = subprocess.run([program, "--help"], capture_output=True, text=True).stdout
                self.assertLessEqual(max(map(len, printed.splitlines())), 80)

    def test_man_reads_the_pages_without_a_warning(self):
        for program in ("pelorin", "pelorin-widget"):
            with self.subTest(program):
                shown = subprocess.run(["man", "--warnings", "-l", PAGES / f"{program}.1.gz"], capture_output=True,
                                       text=True, env=dict(os.environ, MANWIDTH="80"))
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                self.assertIn(f"{program} - ", shown.stdout)

    def test_a_mistyped_option_ends_the_program_with_a_message_before_anything_opens(self):
        cases = [("pelorin", ["--bogus"]), ("pelorin", ["-demo", "-startTool", "ping", "--bogus"]),
                 ("pelorin-widget", ["-family", "small", "--bogus"])]
        for program, arguments in cases:
            with self.subTest(program=program, arguments=arguments):
                ended = subprocess.run([program, *arguments], capture_output=True, text=True, timeout=20)
                self.assertEqual((ended.returncode, ended.stdout, ended.stderr),
                                 (2, "", f"{program}: unknown option '--bogus'\nTry '{program} --help'.\n"))
                windows = subprocess.run(["wmctrl", "-l"], capture_output=True, text=True, check=True).stdout
                self.assertNotIn("Pelorin", windows)

    def test_help_and_version_answer_wherever_they_stand(self):
        for program in ("pelorin", "pelorin-widget"):
            for arguments, start in ((["-demo", "--bogus", "--help"], f"Usage: {program} "),
                                     (["-demo", "--version"], "Pelorin ")):
                with self.subTest(program=program, arguments=arguments):
                    ended = subprocess.run([program, *arguments], capture_output=True, text=True, timeout=20)
                    self.assertEqual((ended.returncode, ended.stderr), (0, ""))
                    self.assertTrue(ended.stdout.startswith(start), ended.stdout)

    def test_a_mistyped_action_or_a_version_with_more_is_a_usage_error(self):
        usage = "Usage: pelorin action public-ip [--details] | speed-test | monitor-status [--notify]\n"
        cases = [("pelorin", ["action"], "pelorin: no action named\n" + usage),
                 ("pelorin", ["action", "bogus"], "pelorin: unknown action 'bogus'\n" + usage),
                 ("pelorin", ["action", "public-ip", "--bogus"], "pelorin: unknown option '--bogus'\n" + usage),
                 ("pelorin", ["-demo", "action", "speed-test", "--details"],
                  "pelorin: unknown option '--details'\n" + usage),
                 ("pelorin", ["action", "monitor-status", "--notify", "extra"],
                  "pelorin: unexpected argument 'extra'\n" + usage),
                 ("pelorin", ["action", "public-ip", "-endpoint.geolocation"],
                  "pelorin: option '-endpoint.geolocation' needs a value\n" + usage),
                 ("pelorin", ["--version", "extra"], "pelorin: unexpected argument 'extra'\nTry 'pelorin --help'.\n"),
                 ("pelorin-widget", ["--version", "extra"],
                  "pelorin-widget: unexpected argument 'extra'\nTry 'pelorin-widget --help'.\n")]
        for program, arguments, message in cases:
            with self.subTest(program=program, arguments=arguments):
                ended = subprocess.run([program, *arguments], capture_output=True, text=True, timeout=20)
                self.assertEqual((ended.returncode, ended.stdout, ended.stderr), (2, "", message))

    def test_without_a_display_the_programs_say_so_and_answer_what_needs_none(self):
        bare = {name: value for name, value in os.environ.items()
                if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        unset = "neither DISPLAY nor WAYLAND_DISPLAY is set"
        gone = "the X display “:99” named by DISPLAY can't be reached"
        # A compositor that ended leaves its socket behind, with nobody listening.
        stale = pathlib.Path(os.environ["XDG_RUNTIME_DIR"]) / "wayland-stale"
        with socket.socket(socket.AF_UNIX) as left:
            left.bind(str(stale))
        self.addCleanup(stale.unlink)
        wayland = "the Wayland display “{}” named by WAYLAND_DISPLAY can't be reached".format
        pelorin = "pelorin: Pelorin needs a graphical session, but {}. “pelorin action” works without one.\n"
        widget = "pelorin-widget: Pelorin Widget needs a graphical session, but {}.\n"
        cases = [("pelorin", [], {}, 1, "", pelorin.format(unset)),
                 ("pelorin", ["-demo", "pelorin://ping?q=server.test"], {}, 1, "", pelorin.format(unset)),
                 ("pelorin", ["--cpu-panel"], {"DISPLAY": ":99"}, 1, "", pelorin.format(gone)),
                 ("pelorin-widget", [], {}, 1, "", widget.format(unset)),
                 ("pelorin-widget", [], {"DISPLAY": ":99"}, 1, "", widget.format(gone)),
                 ("pelorin", [], {"WAYLAND_DISPLAY": "wayland-9"}, 1, "", pelorin.format(wayland("wayland-9"))),
                 ("pelorin", ["--quick-lookup"], {"WAYLAND_DISPLAY": str(stale)}, 1, "",
                  pelorin.format(wayland(stale))),
                 ("pelorin-widget", [], {"WAYLAND_DISPLAY": "wayland-9"}, 1, "", widget.format(wayland("wayland-9"))),
                 ("pelorin-widget", [], {"WAYLAND_DISPLAY": stale.name}, 1, "", widget.format(wayland(stale.name))),
                 ("pelorin", [], {"WAYLAND_DISPLAY": "wayland-0", "XDG_RUNTIME_DIR": ""}, 1, "", pelorin.format(
                     "the Wayland display “wayland-0” named by WAYLAND_DISPLAY can't be found without XDG_RUNTIME_DIR")),
                 ("pelorin", [], {"DISPLAY": ":99", "WAYLAND_DISPLAY": stale.name}, 1, "",
                  pelorin.format(f"{gone}, and {wayland(stale.name)}")),
                 ("pelorin-widget", [], {"DISPLAY": ":99", "WAYLAND_DISPLAY": "wayland-9"}, 1, "",
                  widget.format(f"{gone}, and {wayland('wayland-9')}")),
                 ("pelorin", [], {"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": stale.name}, 1, "",
                  pelorin.format("DISPLAY is not set")),
                 ("pelorin", ["--version"], {}, 0, "Pelorin ", ""),
                 ("pelorin", ["--help"], {}, 0, "Usage: pelorin ", ""),
                 ("pelorin-widget", ["--help"], {}, 0, "Usage: pelorin-widget ", ""),
                 ("pelorin", ["action", "monitor-status"], {}, 0, "No monitors set up yet.", "")]
        for program, arguments, environment, status, start, error in cases:
            with self.subTest(program=program, arguments=arguments, environment=environment):
                ended = subprocess.run([program, *arguments], capture_output=True, text=True, timeout=60,
                                       env={**bare, **environment})
                self.assertEqual((ended.returncode, ended.stderr), (status, error))
                self.assertTrue(ended.stdout.startswith(start), ended.stdout)

    def test_an_answer_that_cannot_be_written_fails(self):
        cases = [("pelorin", ["--help"]), ("pelorin", ["--version"]), ("pelorin-widget", ["--help"]),
                 ("pelorin-widget", ["--version"]), ("pelorin", ["action", "monitor-status"])]
        for program, arguments in cases:
            with self.subTest(program=program, arguments=arguments), open("/dev/full", "w") as full:
                ended = subprocess.run([program, *arguments], stdout=full, stderr=subprocess.PIPE, text=True,
                                       timeout=20)
                self.assertEqual(ended.returncode, 1, ended.stderr)


unittest.main()

#!/usr/bin/env python3
"""Fills the releases of the AppStream metadata from the Debian changelog, so that both tell the same notes, and names
the website's host: releases.py CHANGELOG TEMPLATE WEBSITE_HOST OUTPUT."""

import email.utils
import re
import sys
from xml.sax.saxutils import escape

ENTRY = re.compile(r"^pelorin \(([^)-]+)(?:-[^)]*)?\)[^\n]*\n(.*?)^ -- [^\n]*>  ([^\n]+)$", re.M | re.S)


def notes(body):
    """Each "  * " item, with its continued lines, becomes a list item."""
    items = [" ".join(item.split()) for item in re.split(r"^  \* ", body, flags=re.M)[1:]]
    return "".join(f"\n          <li>{escape(item)}</li>" for item in items)


def releases(changelog):
    entries = ENTRY.findall(changelog)
    if not entries:
        sys.exit("The changelog has no entry.")
    # A new packaging of the same version adds no release: its first entry, the newest, stands for it.
    newest = {}
    for version, body, date in entries:
        newest.setdefault(version, (version, body, date))
    return "".join(f"""
    <release version="{version}" date="{email.utils.parsedate_to_datetime(date).date().isoformat()}">
      <description>
        <ul>{notes(body)}
        </ul>
      </description>
    </release>""" for version, body, date in newest.values())


def main(changelog, template, host, output):
    with open(changelog, encoding="utf-8") as file, open(template, encoding="utf-8") as form:
        filled = form.read().replace("@RELEASES@", releases(file.read())).replace("@PELORIN_WEBSITE_HOST@", host)
    with open(output, "w", encoding="utf-8") as file:
        file.write(filled)


main(*sys.argv[1:])

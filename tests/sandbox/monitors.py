"""Writes the Infra Monitor's files, for scenarios and benchmarks."""

import datetime
import json
import plistlib
import uuid

from desktop import DATA

HISTORY = DATA / "monitor-history.plist"
STATUS = DATA / "monitor-status.plist"
# The results since the history was last written whole.
RECENT = DATA / "monitor-new-results.plist"


def new_id():
    return str(uuid.uuid4()).upper()


def monitor(name, kind, target, **fields):
    return {"id": new_id(), "name": name, "kind": kind, "target": target, "interval": 1, "timeout": 10,
            "failuresBeforeAlert": 2, "expectedStatus": "200-399", "keyword": "", "expectedAddress": "",
            "paused": False, **fields}


def write_monitors(monitors, webhook=""):
    group = {"id": new_id(), "name": "Lab", "color": "blue", "notify": True, "webhookURL": webhook, "paused": False}
    DATA.mkdir(parents=True, exist_ok=True)
    members = [{**each, "groupID": group["id"]} for each in monitors]
    (DATA / "monitors.json").write_text(json.dumps({"groups": [group], "monitors": members}))


def write_day_of_history(monitors):
    """1,440 results each. The file is small, because the monitors share one array."""
    now = datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)
    day = [{"date": now - datetime.timedelta(seconds=59 * age), "ok": True, "ms": 20.5 + age % 30}
           for age in range(1440, 0, -1)]
    HISTORY.write_bytes(plistlib.dumps({each["id"]: day for each in monitors}, fmt=plistlib.FMT_BINARY))

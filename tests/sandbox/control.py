"""Runs the commands that bin/on sends, as the administrator of one host of the test network."""

import contextlib
import json
import os
import select
import signal
import socket
import subprocess
import threading


def serve(connection):
    with connection:
        message, files, _, _ = socket.recv_fds(connection, 1 << 18, 3)
        request = json.loads(message)
        enter = [] if request["host"] == "client" else ["ip", "netns", "exec", request["host"]]
        child = subprocess.Popen(["env", *enter, *request["command"]], stdin=files[0], stdout=files[1], stderr=files[2],
                                 cwd=request["folder"], env=request["environment"], start_new_session=True)
        ended = os.pidfd_open(child.pid)
        for file in files:
            os.close(file)
        if ended not in select.select([connection, ended], [], [])[0]:
            os.killpg(child.pid, signal.SIGKILL)
        os.close(ended)
        with contextlib.suppress(OSError):
            connection.send(bytes([child.wait() & 0xFF]))


listener = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
listener.bind(os.environ["PELORIN_SANDBOX"] + "/control")
listener.listen(64)
print("ready", flush=True)
while True:
    threading.Thread(target=serve, args=(listener.accept()[0],), daemon=True).start()

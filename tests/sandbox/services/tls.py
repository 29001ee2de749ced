"""A certificate authority made for this run. The sandbox's trust store holds it."""

import os
import pathlib
import ssl
import subprocess

FOLDER = pathlib.Path(os.environ["PELORIN_SANDBOX"]) / "tls"

# Host name: the context of a site that has a certificate of its own.
dedicated = {}


def _make(name, subject, days, *options):
    certificate, key = FOLDER / f"{name}.pem", FOLDER / f"{name}.key"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                    "-subj", subject, "-days", str(days), "-out", certificate, "-keyout", key, *options],
                   check=True, capture_output=True)
    return certificate, key


def issue(name, hosts, days=90, self_signed=False):
    """Makes tls/NAME.pem and tls/NAME.key for some host names and returns their paths."""
    hosts = list(hosts)
    signer = [] if self_signed else ["-CA", FOLDER / "authority.pem", "-CAkey", FOLDER / "authority.key"]
    return _make(name, f"/CN={hosts[0]}", days, *signer, "-addext", "basicConstraints=critical,CA:FALSE",
                 "-addext", "subjectAltName=" + ",".join("DNS:" + host for host in hosts))


def server_context(certificate, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    return context


if not FOLDER.exists():
    FOLDER.mkdir()
    _make("authority", "/O=Sandbox Trust/CN=Sandbox Authority", 3650)

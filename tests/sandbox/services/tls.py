"""A certificate authority made for this run. The sandbox's trust store holds it."""

import datetime
import os
import pathlib
import ssl
import subprocess
import tempfile

FOLDER = pathlib.Path(os.environ["PELORIN_SANDBOX"]) / "tls"

# Host name: the context of a site that has a certificate of its own.
dedicated = {}

_KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
_AUTHORITY = ["-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"]

# Signs what a request asks for, without judging its names.
_SIGNER = """[ca]
default_ca = signer
[signer]
database = index.txt
new_certs_dir = .
rand_serial = yes
unique_subject = no
default_md = sha256
copy_extensions = copy
policy = anything
[anything]
commonName = supplied
organizationName = optional
"""


def _make(name, subject, days, *options):
    certificate, key = FOLDER / f"{name}.pem", FOLDER / f"{name}.key"
    subprocess.run(["openssl", "req", "-x509", *_KEY, "-utf8", "-subj", subject, "-days", str(days),
                    "-out", certificate, "-keyout", key, *options],
                   check=True, capture_output=True)
    return certificate, key


def _host_options(hosts):
    return ["-addext", "basicConstraints=critical,CA:FALSE",
            "-addext", "subjectAltName=" + ",".join("DNS:" + host for host in hosts)]


def issue(name, hosts, days=90, self_signed=False, signer="authority", subject=None):
    """Makes tls/NAME.pem and tls/NAME.key for some host names and returns their paths."""
    hosts = list(hosts)
    signing = [] if self_signed else ["-CA", FOLDER / f"{signer}.pem", "-CAkey", FOLDER / f"{signer}.key"]
    return _make(name, subject or f"/CN={hosts[0]}", days, *signing, *_host_options(hosts))


def authority(name, subject, days=3650):
    """A root of its own, which nothing trusts unless told to."""
    return _make(name, subject, days, *_AUTHORITY)


def sign(name, subject, signer, valid_from, valid_until, hosts=None):
    """Makes tls/NAME.pem and tls/NAME.key signed by tls/SIGNER, valid between two days relative to today (negative
    for the past) or two datetimes: for a server's names, or an authority without them."""
    def moment(value):
        if not isinstance(value, datetime.datetime):
            value = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days=value)
        return value.strftime("%Y%m%d%H%M%SZ")

    certificate, key = FOLDER / f"{name}.pem", FOLDER / f"{name}.key"
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        (folder / "index.txt").touch()
        (folder / "signer.cnf").write_text(_SIGNER)
        subprocess.run(["openssl", "req", "-new", *_KEY, "-utf8", "-subj", subject,
                        *(_host_options(hosts) if hosts else _AUTHORITY), "-keyout", key, "-out", folder / "request.pem"],
                       check=True, capture_output=True)
        subprocess.run(["openssl", "ca", "-batch", "-utf8", "-notext", "-config", "signer.cnf",
                        "-cert", FOLDER / f"{signer}.pem", "-keyfile", FOLDER / f"{signer}.key",
                        "-startdate", moment(valid_from), "-enddate", moment(valid_until),
                        "-in", "request.pem", "-out", certificate],
                       check=True, capture_output=True, cwd=folder)
    return certificate, key


def chain(name, *certificates):
    """tls/NAME.pem: the certificates one after another, as a server sends them."""
    path = FOLDER / f"{name}.pem"
    path.write_bytes(b"".join(pathlib.Path(certificate).read_bytes() for certificate in certificates))
    return path


def server_context(certificate, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    return context


if not FOLDER.exists():
    FOLDER.mkdir()
    _make("authority", "/O=Sandbox Trust/CN=Sandbox Authority", 3650)

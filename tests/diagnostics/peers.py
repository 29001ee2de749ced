"""Servers for the port scanner and the TCP/UDP client. They run until standard input ends."""

import asyncio
import itertools
import os
import random
import socket
import struct
import sys

ADDRESS = "203.0.113.20"


async def echo(reader, writer):
    while data := await reader.read(65536):
        writer.write(data)
    writer.close()


async def flood(reader, writer):
    noise = random.Random(1).randbytes(65536)
    while True:
        writer.write(noise)
        await writer.drain()


async def reset(reader, writer):
    await reader.read(1)
    writer.get_extra_info("socket").setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    writer.transport.abort()


def flood_datagrams(sender):
    _, peer = sender.recvfrom(1)
    for number in itertools.count():
        sender.sendto(b"datagram %d" % number, peer)


def datagram_socket(port):
    bound = socket.socket(type=socket.SOCK_DGRAM)
    bound.bind((ADDRESS, port))
    return bound


class DatagramEcho(asyncio.DatagramProtocol):
    """Sends an empty datagram before each echo."""

    def __init__(self, sender):
        self.sender = sender

    def datagram_received(self, data, peer):
        self.sender.sendto(b"", peer)
        self.sender.sendto(data, peer)


async def main():
    loop = asyncio.get_running_loop()
    loop.set_exception_handler(lambda *_: None)
    services = {7: echo, 19: flood, 22: reset, 47001: echo, 65535: echo}
    servers = [await asyncio.start_server(handler, ADDRESS, port) for port, handler in services.items()]
    loop.run_in_executor(None, flood_datagrams, datagram_socket(19))
    datagrams = datagram_socket(7)
    await loop.create_datagram_endpoint(lambda: DatagramEcho(datagrams), sock=datagrams)
    print("ready", flush=True)
    await asyncio.to_thread(sys.stdin.read)
    os._exit(0)


asyncio.run(main())

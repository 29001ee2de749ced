import asyncio
import importlib
import os
import pkgutil
import resource
import sys

import services
from services import dns, tls, web


async def main():
    resource.setrlimit(resource.RLIMIT_NOFILE, (resource.getrlimit(resource.RLIMIT_NOFILE)[1],) * 2)
    for module in pkgutil.iter_modules(services.__path__):
        if module.name != "__main__":
            importlib.import_module("services." + module.name)

    context = tls.server_context(*tls.issue("sites", services.sites))
    context.sni_callback = lambda connection, name, _: setattr(connection, "context", tls.dedicated.get(name, context))
    servers = [
        await asyncio.start_server(web.serve, services.WEB_ADDRESSES, 80, backlog=4096),
        await asyncio.start_server(web.serve, services.WEB_ADDRESSES, 443, backlog=4096, ssl=context),
    ]
    for handler, host, port, options in services.listeners:
        servers.append(await asyncio.start_server(handler, host, port, **options))
    await asyncio.get_running_loop().create_datagram_endpoint(dns.Resolver, (services.SERVER, 53))

    print("ready", flush=True)
    os.dup2(sys.stderr.fileno(), sys.stdout.fileno())
    await asyncio.Event().wait()


asyncio.run(main())

#!/usr/bin/python3
"""A small FTP server for the tests, on loopback.

Usage: ftp_server.py HOME USER PASSWORD [--cut NAME:BYTES] [--no-mlsd]

Serves HOME to one user on 127.0.0.1, on a port the system picks, and prints
that port on its first line of output. With --cut, the file NAME is sent cut
off after BYTES bytes (the listing still gives its whole size), as a
connection that drops mid-transfer leaves it. With --no-mlsd the server
refuses MLSD, as older servers do, so clients fall back to LIST.
"""
import io
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class _Cut(io.BytesIO):
    def __init__(self, data, name):
        super().__init__(data)
        self.name = name


def main():
    args = sys.argv[1:]
    cut = None
    no_mlsd = False
    if "--no-mlsd" in args:
        args.remove("--no-mlsd")
        no_mlsd = True
    if "--cut" in args:
        i = args.index("--cut")
        name, count = args[i + 1].rsplit(":", 1)
        cut = (name, int(count))
        del args[i:i + 2]
    home, user, password = args

    class CuttingFS(AbstractedFS):
        def open(self, filename, mode):
            if cut and "r" in mode and os.path.basename(filename) == cut[0]:
                with open(filename, "rb") as whole:
                    return _Cut(whole.read(cut[1]), filename)
            return super().open(filename, mode)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    Handler.abstracted_fs = CuttingFS
    Handler.passive_ports = None
    Handler.banner = "test server ready"
    Handler.auth_failed_timeout = 0.1
    if no_mlsd:
        Handler.proto_cmds = dict(Handler.proto_cmds)
        del Handler.proto_cmds["MLSD"]

    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()

"""An FTP server for the upload tests and benches: one user, one folder, on 127.0.0.1.

It binds a free port itself and prints "PORT <n>" once it accepts
connections, so the test never guesses a port or waits blindly.

  --tls CERT KEY        serve FTPS (explicit TLS, offered, not required)
  --no-replace          refuse RNTO over an existing file, as some servers do
  --read-limit N        receive at most N bytes a second on data connections
  --delay SECONDS       send every reply this late, as a distant server does
  --no-mlsd             answer MLSD with 500, as older servers do
  --max-connections N   refuse more than N connections at once (421)
  --cut NAME:BYTES      drop the data connection of the first upload of a
                        file whose name ends in NAME after BYTES bytes
  --refuse NAME         answer 550 to every upload of a file whose name ends in NAME
  --stop-after N        end the whole server once N uploads have completed

With FTP_TEST_DEBUG set in its environment it logs every command and reply
on standard error (FtpTestServer sends that to the file QUORREL_FTP_TEST_LOG names).
"""
import argparse
import collections
import os
import sys
import time

from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.log import logger
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--no-replace", action="store_true")
    parser.add_argument("--read-limit", type=int, default=0)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--max-connections", type=int, default=0)
    parser.add_argument("--cut", action="append", default=[])
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--stop-after", type=int, default=0)
    args = parser.parse_args()

    cuts = {}
    for spec in args.cut:
        name, _, count = spec.rpartition(":")
        cuts[name] = int(count)
    state = {"stored": 0}

    base = FTPHandler
    data_base = ThrottledDTPHandler if args.read_limit else DTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        base = TLS_FTPHandler
        data_base = TLS_DTPHandler

    class DataChannel(data_base):
        read_limit = args.read_limit
        cut_left = None

        def readable(self):
            # pyftpdlib closes a data connection that reads as readable
            # before its transfer starts. Two things make that happen with
            # a client that works: libcurl shakes TLS hands on the data
            # connection before the transfer command, and an event of a
            # closed data connection can reach a new one that was given the
            # same descriptor in the same poll (several connections at once).
            if not self._initialized and not self.receive:
                return bool(getattr(self, "_ssl_accepting", False) or getattr(self, "_ssl_want_read", False))
            return super().readable()

        def enable_receiving(self, type, cmd):
            # the data channel learns its file here, whether it connected
            # before or after the STOR came
            name = os.path.basename(getattr(self.file_obj, "name", "") or "")
            for cut, count in list(cuts.items()):
                if name.endswith(cut):
                    self.cut_left = count
                    del cuts[cut]
                    break
            return super().enable_receiving(type, cmd)

        def handle_read(self):
            if self.cut_left is None:
                return super().handle_read()
            try:
                chunk = self.recv(min(65536, max(1, self.cut_left)))
            except Exception:
                return super().handle_read()
            if chunk:
                self.file_obj.write(chunk)
                self.tot_bytes_received += len(chunk)
                self.cut_left -= len(chunk)
            if self.cut_left <= 0 or not chunk:
                # the line drops: the file stays as far as it came
                self.transfer_finished = False
                self._resp = ("426 Connection closed; transfer aborted.", logger.warning)
                self.close()

        if not args.tls:
            # the base class binds handle_read_event to its own handle_read
            # (with TLS it goes through the handshake first; cuts are plain only)
            handle_read_event = handle_read

    class Handler(base):
        dtp_handler = DataChannel

        def __init__(self, *a, **kw):
            super().__init__(*a, **kw)
            self._replies = collections.deque()
            self._closing = False

        # Replies wait their delay in order; a close waits for them.
        def respond(self, resp, logfun=None):
            if args.delay <= 0:
                return super().respond(resp, logfun) if logfun else super().respond(resp)
            self._replies.append((time.monotonic() + args.delay, resp))  # (due, reply)
            self.ioloop.call_later(args.delay, self._send_due, _errback=self.handle_error)

        def _send_due(self):
            # one call per reply, each made when its reply is due: the oldest
            # reply goes (a timer that fires a little early never strands one)
            if self._replies:
                _, resp = self._replies.popleft()
                if self.connected:
                    FTPHandler.respond(self, resp)
            if self._closing and not self._replies:
                FTPHandler.close_when_done(self)

        def close_when_done(self):
            if self._replies:
                self._closing = True
                return
            super().close_when_done()

        def ftp_QUIT(self, line):
            if args.delay <= 0:
                return super().ftp_QUIT(line)
            # the goodbye waits its turn like every reply, then the line closes
            self.respond("221 Goodbye.")
            self.close_when_done()

        def ftp_MLSD(self, path):
            if args.no_mlsd:
                self.respond('500 Command "MLSD" not understood.')
                return None
            return super().ftp_MLSD(path)

        def ftp_STOR(self, file, mode="w"):
            name = os.path.basename(file)
            for refused in args.refuse:
                if name.endswith(refused):
                    self.respond("550 Permission denied.")
                    return None
            return super().ftp_STOR(file, mode)

        def on_file_received(self, file):
            state["stored"] += 1
            if args.stop_after and state["stored"] >= args.stop_after:
                os._exit(0)

        def ftp_RNTO(self, path):
            if args.no_replace and self._rnfr and self.fs.lexists(path):
                self._rnfr = None
                self.respond("550 Target file exists.")
                return None
            return super().ftp_RNTO(path)

    if args.tls:
        Handler.certfile = args.tls[0]
        Handler.keyfile = args.tls[1]

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.banner = "test server ready"

    server = FTPServer(("127.0.0.1", 0), Handler)
    if args.max_connections:
        server.max_cons_per_ip = args.max_connections
    print("PORT %d" % server.address[1], flush=True)
    if os.environ.get("FTP_TEST_DEBUG"):
        import logging
        logging.basicConfig(level=logging.DEBUG, format="%(relativeCreated)d %(message)s")
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

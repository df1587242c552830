"""An FTP server for the upload tests: one user, one folder, on 127.0.0.1.

It binds a free port itself and prints "PORT <n>" once it accepts
connections, so the test never guesses a port or waits blindly.

  --tls CERT KEY     serve FTPS (explicit TLS, offered, not required)
  --no-replace       refuse RNTO over an existing file, as some servers do
  --read-limit N     receive at most N bytes a second on data connections
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--no-replace", action="store_true")
    parser.add_argument("--read-limit", type=int, default=0)
    args = parser.parse_args()

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        base = TLS_FTPHandler

        class DataChannel(TLS_DTPHandler):
            # libcurl shakes hands on the data connection as soon as it is
            # made, before the transfer command; this pyftpdlib would close a
            # data connection that is readable before a transfer is queued.
            def readable(self):
                return self._ssl_accepting or super().readable()


    class Handler(base):
        def ftp_RNTO(self, path):
            if args.no_replace and self._rnfr and self.fs.lexists(path):
                self._rnfr = None
                self.respond("550 Target file exists.")
                return None
            return super().ftp_RNTO(path)

    if args.tls:
        Handler.dtp_handler = DataChannel
        Handler.certfile = args.tls[0]
        Handler.keyfile = args.tls[1]
    if args.read_limit:

        class Throttled(ThrottledDTPHandler):
            read_limit = args.read_limit

        Handler.dtp_handler = Throttled

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.banner = "test server ready"

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

"""A pyftpdlib server on 127.0.0.1 for the log-upload tests: one user with write access to one folder, no
delay after a failed login, optionally FTPS (AUTH TLS) with the given certificate. Prints "ready <port>" once
it listens on the port it was given (0: a free one)."""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, default=0)
parser.add_argument("--dir", required=True)
parser.add_argument("--user", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--cert")
parser.add_argument("--key")
args = parser.parse_args()

authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.dir, perm="elradfmw")
if args.cert:
    handler = TLS_FTPHandler
    handler.certfile = args.cert
    handler.keyfile = args.key
else:
    handler = FTPHandler
handler.authorizer = authorizer
handler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", args.port), handler)
print("ready", server.address[1], flush=True)
sys.stdout.close()
server.serve_forever()

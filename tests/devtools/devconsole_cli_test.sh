#!/usr/bin/env bash
# pawpath --upload-log and --devui-hash as a script uses them: a real FTP server (python3 -m pyftpdlib) on
# 127.0.0.1 and a free port, the settings from developer.json and the environment.
# shellcheck source=../support/cli_test.sh
source "$(dirname "$0")/../support/cli_test.sh"

data="$work/data"
served="$work/served"
mkdir -p "$data/KeltoGames/Logs" "$served"
port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$port" -w -d "$served" -u tester -P 'pw for the test' \
  >"$work/ftp.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done

printf 'line one\r\nline two\n' >"$data/KeltoGames/Logs/log.txt"
head -c 3000 /dev/urandom >>"$data/KeltoGames/Logs/log.txt"
printf '{"ftpServer": "127.0.0.1:%s", "ftpUser": "tester", "ftpPassword": "not the password"}' "$port" \
  >"$data/developer.json"

# The environment wins over the file: the right password.
out="$(PAWPATH_FTP_PASSWORD='pw for the test' "$exe" --upload-log --data-dir "$data" 2>"$work/err")" ||
  fail "--upload-log: exit $?: $(cat "$work/err")"
name="$(sed -n 1p <<<"$out")"
reply="$(sed -n 2p <<<"$out")"
[[ $name =~ ^[A-Za-z0-9._-]+_[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}\.txt$ ]] || fail "--upload-log: odd remote name: $out"
[[ $reply == 226* ]] || fail "--upload-log: no transfer-complete reply: $out"
cmp -s "$served/$name" "$data/KeltoGames/Logs/log.txt" || fail "--upload-log: the served file differs"
grep -q "pw for the test" "$work/err" && fail "--upload-log: the password reached the output"

# (A refused login is covered by test_devtools: pyftpdlib's command line waits 3 s after a failed login.)
# Nothing listens: exit 1. Nothing configured: exit 2.
closed="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
PAWPATH_FTP_SERVER="127.0.0.1:$closed" "$exe" --upload-log --data-dir "$data" >/dev/null 2>"$work/err"
[[ $? -eq 1 ]] || fail "--upload-log: unreachable server: expected exit 1"
rm "$data/developer.json"
"$exe" --upload-log --data-dir "$data" >/dev/null 2>"$work/err"
[[ $? -eq 2 ]] || fail "--upload-log: unconfigured: expected exit 2"
grep -q "PAWPATH_FTP_SERVER" "$work/err" || fail "--upload-log: unconfigured: unclear message: $(cat "$work/err")"

# --devui-hash: the code from stdin, the pass phrase and salt from the settings.
hash="$(printf '4711\n' | PAWPATH_DEVUI_PASSPHRASE='a twenty-char phrase' PAWPATH_DEVUI_SALT=4976616e204d65647665646576 \
  "$exe" --devui-hash --data-dir "$data")" || fail "--devui-hash: exit $?"
[[ ${#hash} -eq 24 && $hash =~ ^[A-Za-z0-9+/]+=*$ ]] || fail "--devui-hash: not a Base64 result: $hash"
printf '4711\n' | "$exe" --devui-hash --data-dir "$data" >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "--devui-hash: unconfigured: expected exit 2"
echo "ok"

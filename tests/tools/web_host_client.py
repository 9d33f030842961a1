#!/usr/bin/env python3
"""A small client of corvantis-web-host for what curl-like requests can't show.

web_host_client.py PORT logins: logins of two accounts overlap with commands on many connections.
web_host_client.py PORT limits: the host runs with --max-connections 2 --max-body 1000
    --request-deadline-ms 1000; a trickling client is dropped, an over-long body refused unread,
    and a connection beyond the bound answered at once.
web_host_client.py PORT burst PID [BOUND_MIB]: 64 bodies of the largest size at once; prints the
    host's resident memory before, at the peak and after, and fails unless it falls back below
    BOUND_MIB (default 32) once every answer is in.
"""
import json
import os
import socket
import sys
import threading
import time

PORT = int(sys.argv[1])
# Only guards against a test that would hang; nothing here asserts a speed. On a loaded machine
# one login (a full password hash) takes seconds, and the host runs commands one at a time, so a
# request may wait behind several logins and a phase of many logins for minutes.
GUARD = 120
PHASE_GUARD = 900


def connect(timeout=GUARD):
    return socket.create_connection(("127.0.0.1", PORT), timeout=timeout)


def read_all(s):
    chunks = []
    while True:
        try:
            got = s.recv(65536)
        except ConnectionResetError:
            break
        if not got:
            break
        chunks.append(got)
    return b"".join(chunks).decode("utf-8", "replace")


def http(method, path, body=b"", headers=None, timeout=GUARD):
    s = connect(timeout)
    head = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1:{PORT}\r\n"
    headers = {"Content-Type": "application/json"} if headers is None else headers
    headers.setdefault("Content-Length", str(len(body)))
    for name, value in headers.items():
        head += f"{name}: {value}\r\n"
    head += "\r\n"
    s.sendall(head.encode() + body)
    reply = read_all(s)
    s.close()
    return reply


def status(reply):
    return int(reply.split(" ", 2)[1]) if reply.startswith("HTTP/1.1 ") else 0


def invoke(cmd, args):
    reply = http("POST", "/invoke", json.dumps({"cmd": cmd, "args": args}).encode())
    assert status(reply) == 200, reply
    return json.loads(reply.split("\r\n\r\n", 1)[1])


failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def join_all(threads, what):
    """Waits for every thread; a phase still running at the guard ends the test, as its events
    are not all in and its stragglers would act on the next phase."""
    end = time.monotonic() + PHASE_GUARD
    for t in threads:
        t.join(max(0.0, end - time.monotonic()))
    if any(t.is_alive() for t in threads):
        print(f"{what} did not end within {PHASE_GUARD} s")
        sys.stdout.flush()
        os._exit(1)


def guarded(body):
    """A thread's body whose exceptions count as failures instead of ending it unseen."""
    def run(*args):
        try:
            body(*args)
        except Exception as error:  # noqa: BLE001 - any failure of the client is a test failure
            check(False, f"{body.__name__}: {error!r}")
    return run


def logins():
    accounts = []
    for n in ("ana", "beto"):
        email, password = f"{n}@overlap.test", f"clave-{n}"
        invoke("registrar_usuario",
               {"email": email, "password": password, "nombreEmpresa": n, "nit": n})
        user = invoke("login_usuario", {"email": email, "password": password})["ok"]
        asset = invoke("crear_activo", {"name": f"activo de {n}", "type": "Hardware",
                                        "category": "Infraestructura", "owner": n,
                                        "criticality": "Alto", "status": "Activo",
                                        "lastUpdate": "2025-01-01", "userId": user["id"]})["ok"]
        accounts.append((email, password, user["id"], asset))

    # Each account logs in again and again while its own commands run between the logins: a
    # command after this account's login answers for it unless the other's login came in between.
    # Every login must succeed; every command must hold the account's asset or be refused.
    events = []
    lock = threading.Lock()

    def record(kind, who, start, end, outcome):
        with lock:
            events.append((kind, who, start, end, outcome))

    def one_account(index, rounds):
        email, password, user_id, asset = accounts[index]
        for _ in range(rounds):
            start = time.monotonic()
            reply = invoke("login_usuario", {"email": email, "password": password})
            record("login", index, start, time.monotonic(), reply.get("ok", {}) and
                   reply["ok"].get("id") == user_id)
            for _ in range(2):
                start = time.monotonic()
                reply = invoke("get_activos_by_user", {"userId": user_id})
                if "ok" in reply:
                    outcome = [a["id"] for a in reply["ok"]] == [asset]
                else:
                    outcome = "denied" if reply == {"err": "Acceso denegado"} else reply
                record("command", index, start, time.monotonic(), outcome)

    # The same account logging in on one connection while its commands run on another: nothing
    # else logs in, so no command may be refused.
    def same_account_logins(rounds):
        email, password, user_id, _ = accounts[0]
        for _ in range(rounds):
            start = time.monotonic()
            reply = invoke("login_usuario", {"email": email, "password": password})
            record("login", 0, start, time.monotonic(), reply.get("ok", {}) and
                   reply["ok"].get("id") == user_id)

    def same_account_commands(stop):
        _, _, user_id, asset = accounts[0]
        while not stop.is_set():
            reply = invoke("get_activos_by_user", {"userId": user_id})
            check(reply.get("ok") is not None and [a["id"] for a in reply["ok"]] == [asset],
                  f"a command between logins of its own account was answered {reply}")

    threads = [threading.Thread(target=guarded(one_account), args=(i, 12)) for i in (0, 1)]
    for t in threads:
        t.start()
    # Every login of both accounts is over before the analysis and before the next phase, where a
    # login of the other account would refuse commands that must pass.
    join_all(threads, "the overlapping logins of two accounts")

    for kind, who, start, end, outcome in events:
        if kind == "command" and outcome is not True and outcome != "denied":
            check(False, f"a command of account {who} was answered {outcome}")
    # A command refused although its account's login completed before it was sent and no login
    # of the other account overlapped that login or the command.
    for kind, who, start, end, outcome in events:
        if kind != "command" or outcome != "denied":
            continue
        before = [e for e in events if e[0] == "login" and e[1] == who and e[3] < start]
        if not before:
            continue
        last = max(before, key=lambda e: e[3])
        other = [e for e in events if e[0] == "login" and e[1] != who and e[3] > last[2]
                 and e[2] < end]
        check(other, f"a command of account {who} was refused with no other login around it")

    invoke("login_usuario", {"email": accounts[0][0], "password": accounts[0][1]})
    stop = threading.Event()
    commands = threading.Thread(target=guarded(same_account_commands), args=(stop,))
    commands.start()
    same_account_logins(12)
    stop.set()
    join_all([commands], "the commands between logins of one account")
    for kind, who, start, end, outcome in events:
        if kind == "login":
            check(outcome, f"a login of account {who} with its password was refused")


def limits():
    # A body announced beyond the bound is refused before it is read.
    reply = http("POST", "/invoke", headers={"Content-Type": "application/json",
                                            "Content-Length": "1001"})
    check(status(reply) == 413, f"over-long body: {reply!r}")
    s = connect()
    s.sendall(f"POST /invoke HTTP/1.1\r\nHost: 127.0.0.1:{PORT}\r\nContent-Type: "
              f"application/json\r\nContent-Length: {1 << 40}\r\n\r\n".encode())
    reply = read_all(s)
    s.close()
    check(status(reply) == 413, f"huge announced body: {reply!r}")
    # A body of just the bound still passes.
    body = json.dumps({"cmd": "obtener_controles_por_tipo", "args": {"threatType": "Nada"}})
    body = (body + " " * (1000 - len(body))).encode()
    reply = http("POST", "/invoke", body)
    check(status(reply) == 200 and reply.endswith('{"ok":[]}'), f"body at the bound: {reply!r}")

    # A client that trickles its head, one byte at a time, is dropped at the request's deadline
    # although it never stops sending.
    s = connect()
    s.sendall(f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{PORT}\r\nX-Slow: ".encode())
    s.settimeout(0.05)
    reply = b""
    end = time.monotonic() + GUARD
    while time.monotonic() < end:
        try:
            s.send(b"a")
        except OSError:
            break
        try:
            got = s.recv(4096)
            if not got:
                break
            reply += got
        except socket.timeout:
            pass
        except OSError:
            break
    s.close()
    check(reply.startswith(b"HTTP/1.1 408 "), f"trickling client: {reply!r}")

    # Two idle connections take both places; the third is answered at once, before it sends.
    idle = [connect(), connect()]
    third = connect()
    reply = read_all(third)
    third.close()
    check(status(reply) == 503, f"connection beyond the bound: {reply!r}")
    for s in idle:
        s.close()
    # Their places come free once the host has seen them go.
    for _ in range(200):
        reply = http("GET", "/favicon.svg", headers={})
        if status(reply) != 503:
            break
        time.sleep(0.05)
    check(status(reply) == 200, f"after the idle connections left: {reply!r}")


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status_file:
        for line in status_file:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for process {pid}")


def burst():
    pid = int(sys.argv[3])
    bound_kib = int(sys.argv[4] if len(sys.argv) > 4 else 32) * 1024
    before = resident_kib(pid)
    # Bodies of the default bound, 4 MiB: a command with one huge text argument, which runs the
    # whole command path, and a request line that is no JSON. All are read at once; the commands
    # then run one at a time.
    size = 4 * 1024 * 1024
    head = b'{"cmd":"obtener_controles_por_tipo","args":{"threatType":"'
    bodies = [head + b"x" * (size - len(head) - 3) + b'"}}', b"{" * size]
    peak = before
    done = threading.Event()

    def watch():
        nonlocal peak
        while not done.is_set():
            peak = max(peak, resident_kib(pid))
            done.wait(0.01)

    def send(body):
        reply = http("POST", "/invoke", body, timeout=4 * GUARD)
        check(status(reply) == 200, f"a body of {len(body)} bytes was answered {reply[:80]!r}")

    watcher = threading.Thread(target=watch)
    watcher.start()
    senders = [threading.Thread(target=guarded(send), args=(bodies[i % len(bodies)],))
               for i in range(64)]
    for t in senders:
        t.start()
    for t in senders:
        t.join()
    # The host gives memory back after its last answer is written; wait for that, not for time.
    end = time.monotonic() + GUARD
    after = resident_kib(pid)
    while after > bound_kib and time.monotonic() < end:
        time.sleep(0.05)
        after = resident_kib(pid)
    done.set()
    watcher.join()
    print(f"resident memory: before {before / 1024:.1f} MiB, peak {peak / 1024:.1f} MiB, "
          f"after {after / 1024:.1f} MiB")
    check(after <= bound_kib, f"the host kept {after // 1024} MiB after a burst of large bodies "
          f"(bound {bound_kib // 1024} MiB)")


{"logins": logins, "limits": limits, "burst": burst}[sys.argv[2]]()
for f in sorted(set(failures)):
    print(f"{failures.count(f)} x {f}")
sys.exit(1 if failures else 0)

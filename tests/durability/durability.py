#!/usr/bin/env python3
"""Durability of the database through corvantis-cmd.

  durability.py crash CORVANTIS_CMD      a writer killed with SIGKILL at random moments, round
                                         after round: the file stays sound and every write whose
                                         answer was read is there.
  durability.py disk-full CORVANTIS_CMD  the database on a small private file system that fills
                                         up: every refused write says "database or disk is full",
                                         nothing answered is lost, writes go on once space returns.

The disk-full case mounts a tmpfs in a user and mount namespace of its own (unshare -Urm); where
the machine allows none, it reports a skip (exit status 77).
"""

import errno
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading

SKIP = 77
EMAIL, PASSWORD = "ana@empresa.co", "clave segura"
DISK_FULL = "database or disk is full"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def request(cmd, **args):
    return json.dumps({"cmd": cmd, "args": args}) + "\n"


def new_asset(name, owner="TI"):
    return request("crear_activo", name=name, type="Físico", category="Hardware", owner=owner,
                   criticality="Alto", status="Activo", lastUpdate="2024-05-01", userId=1)


def edit_asset(asset_id, owner):
    return request("editar_activo", id=asset_id, name="Contador", type="Físico",
                   category="Hardware", owner=owner, criticality="Alto", status="Activo",
                   lastUpdate="2024-05-01")


class Session:
    """One corvantis-cmd process, asked one line at a time."""

    started = []

    def __init__(self, binary, path):
        self.process = subprocess.Popen([binary, path], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")
        Session.started.append(self.process)

    def ask(self, line):
        self.process.stdin.write(line)
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            fail("corvantis-cmd ended without answering " + line.strip())
        return json.loads(answer)

    def ask_ok(self, line):
        answer = self.ask(line)
        if answer.get("ok") is None:
            fail("%s answered %s" % (line.strip()[:60], answer))
        return answer["ok"]

    def close(self):
        self.process.stdin.close()
        if self.process.wait() != 0:
            fail("corvantis-cmd ended with status %d" % self.process.returncode)


def log_in(session):
    session.ask_ok(request("login_usuario", email=EMAIL, password=PASSWORD))


def check_sound(path):
    """integrity_check is "ok" (opening the file also rolls back a journal left behind)."""
    with sqlite3.connect(path) as db:
        result = [row[0] for row in db.execute("PRAGMA integrity_check")]
        fk = list(db.execute("PRAGMA foreign_key_check"))
    db.close()
    if result != ["ok"]:
        fail("integrity_check of %s: %s" % (path, result))
    if fk:
        fail("foreign_key_check of %s: %s" % (path, fk))


def rows(path, sql, *params):
    db = sqlite3.connect(path)
    try:
        return db.execute(sql, params).fetchall()
    finally:
        db.close()


def prepare(binary, path):
    """An account, logged in, with the asset 1 ("Contador") whose owner the edits count up."""
    session = Session(binary, path)
    if session.ask(request("registrar_usuario", email=EMAIL, password=PASSWORD,
                           nombreEmpresa="Empresa", nit="900")) != {"ok": None}:
        fail("registration refused")
    log_in(session)
    if session.ask(new_asset("Contador", owner="0")) != {"ok": 1}:
        fail("the first asset is not id 1")
    session.close()


def crash(binary):
    rounds = 30
    seed = int(os.environ.get("CORVANTIS_DURABILITY_SEED", random.randrange(1 << 30)))
    rng = random.Random(seed)
    print("seed %d, %d rounds" % (seed, rounds))
    work = tempfile.mkdtemp(prefix="corvantis-crash-")
    try:
        path = os.path.join(work, "velmora.db")
        prepare(binary, path)
        created = {}  # asset name -> id answered
        last_edit = 0  # highest owner count whose edit was answered
        sent_edit = 0  # highest owner count sent
        acknowledged = journals = 0
        for round_no in range(rounds):
            process = subprocess.Popen([binary, path], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True, encoding="utf-8")
            process.stdin.write(request("login_usuario", email=EMAIL, password=PASSWORD))
            process.stdin.flush()
            if json.loads(process.stdout.readline() or "{}").get("ok") is None:
                fail("round %d: login refused" % round_no)

            # Requests go out as fast as the pipe takes them; answers are read in order, so the
            # answer on line k belongs to request k.
            sent = []
            for k in range(400):
                if k % 2 == 0:
                    sent.append(("create", "r%d-%d" % (round_no, k)))
                else:
                    sent_edit += 1
                    sent.append(("edit", sent_edit))

            def feed():
                try:
                    for kind, value in sent:
                        process.stdin.write(new_asset(value) if kind == "create"
                                            else edit_asset(1, str(value)))
                        process.stdin.flush()
                except (BrokenPipeError, OSError, ValueError):
                    pass

            answers = []

            def read():
                for line in process.stdout:
                    answers.append(line)

            writer = threading.Thread(target=feed)
            reader = threading.Thread(target=read)
            writer.start()
            reader.start()
            threading.Event().wait(rng.uniform(0.0, 0.12))
            process.send_signal(signal.SIGKILL)
            process.wait()
            reader.join()
            writer.join()
            try:
                process.stdin.close()
            except OSError:
                pass
            if os.path.exists(path + "-journal"):
                journals += 1

            # Only whole lines count as read.
            for (kind, value), line in zip(sent, answers):
                if not line.endswith("\n"):
                    break
                answer = json.loads(line)
                if "ok" not in answer:
                    fail("round %d: %s refused: %s" % (round_no, kind, line.strip()))
                acknowledged += 1
                if kind == "create":
                    created[value] = answer["ok"]
                else:
                    last_edit = value

            check_sound(path)
            stored = dict(rows(path, "SELECT name, id FROM activos"))
            lost = [name for name, row_id in created.items() if stored.get(name) != row_id]
            if lost:
                fail("round %d: answered creations missing or moved: %s" % (round_no, lost[:5]))
            owner = int(rows(path, "SELECT owner FROM activos WHERE id = 1")[0][0])
            if not last_edit <= owner <= sent_edit:
                fail("round %d: asset 1 has owner %d, answered edits reached %d (sent %d)"
                     % (round_no, owner, last_edit, sent_edit))
        print("%d answered writes kept across %d kills (%d left a journal to roll back)"
              % (acknowledged, rounds, journals))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def fill(folder):
    """Fills the file system of `folder` with one file; returns its path."""
    filler = os.path.join(folder, "relleno")
    chunk = b"\0" * 4096
    with open(filler, "wb", buffering=0) as out:
        try:
            while True:
                out.write(chunk)
        except OSError as error:
            if error.errno != errno.ENOSPC:
                raise
        # The last partial chunk may have gone in byte by byte; what is left is below a page.
        try:
            while True:
                out.write(b"\0")
        except OSError as error:
            if error.errno != errno.ENOSPC:
                raise
    return filler


def disk_full_inside(binary, folder):
    path = os.path.join(folder, "velmora.db")
    prepare(binary, path)
    session = Session(binary, path)
    log_in(session)
    answered = {}  # name -> id
    for k in range(5):
        name = "antes-%d" % k
        answered[name] = session.ask_ok(new_asset(name))
    owner = 0

    filler = fill(folder)
    refused = []
    big = "x" * 3000  # rows larger than a page's free space make the file grow
    for k in range(40):
        if k % 4 == 3:
            line = edit_asset(1, str(owner + 1))
        else:
            line = new_asset("lleno-%d-%s" % (k, big))
        answer = session.ask(line)
        if "ok" in answer:
            if k % 4 == 3:
                owner += 1
            else:
                answered["lleno-%d-%s" % (k, big)] = answer["ok"]
        elif answer != {"err": DISK_FULL}:
            fail("a write on the full disk answered %s" % answer)
        else:
            refused.append(k)
    if len(refused) < 30:
        fail("only %d of 40 writes were refused on the full disk" % len(refused))
    listed = session.ask(request("get_activos_by_user", userId=1))
    if "ok" not in listed:
        fail("reading on the full disk answered %s" % listed)

    os.remove(filler)
    for k in range(5):
        name = "despues-%d" % k
        answer = session.ask(new_asset(name + big))
        if "ok" not in answer:
            fail("a write after space returned answered %s" % answer)
        answered[name + big] = answer["ok"]
    owner += 1
    if session.ask(edit_asset(1, str(owner))) != {"ok": None}:
        fail("an edit after space returned was refused")
    session.close()

    check_sound(path)
    stored = dict(rows(path, "SELECT name, id FROM activos"))
    lost = [name[:12] for name, row_id in answered.items() if stored.get(name) != row_id]
    if lost:
        fail("answered creations missing: %s" % lost)
    kept = [name[:12] for name in stored if name not in answered and name != "Contador"]
    if kept:
        fail("refused creations stored all the same: %s" % kept)
    if rows(path, "SELECT owner FROM activos WHERE id = 1")[0][0] != str(owner):
        fail("asset 1 lost an answered edit")
    print("%d writes refused with \"%s\" on the full disk, %d answered writes kept"
          % (len(refused), DISK_FULL, len(answered)))


def disk_full(binary):
    if os.environ.get("CORVANTIS_DURABILITY_NAMESPACE") != "1":
        unshare = shutil.which("unshare")
        if unshare is None:
            print("skipped: no unshare to mount a private small file system")
            sys.exit(SKIP)
        probe = subprocess.run([unshare, "-Urm", "true"], capture_output=True)
        if probe.returncode != 0:
            print("skipped: this machine allows no private mount namespace: "
                  + probe.stderr.decode(errors="replace").strip())
            sys.exit(SKIP)
        env = dict(os.environ, CORVANTIS_DURABILITY_NAMESPACE="1")
        sys.exit(subprocess.run([unshare, "-Urm", sys.executable, os.path.abspath(__file__),
                                 "disk-full", os.path.abspath(binary)], env=env).returncode)

    folder = tempfile.mkdtemp(prefix="corvantis-full-")
    try:
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", folder],
                                 capture_output=True)
        if mounted.returncode != 0:
            print("skipped: cannot mount a small tmpfs: " + mounted.stderr.decode().strip())
            sys.exit(SKIP)
        try:
            disk_full_inside(binary, folder)
        finally:
            for child in Session.started:
                if child.poll() is None:
                    child.kill()
                    child.wait()
            subprocess.run(["umount", folder])
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("crash", "disk-full"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    (crash if sys.argv[1] == "crash" else disk_full)(sys.argv[2])


if __name__ == "__main__":
    main()

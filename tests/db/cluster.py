#!/usr/bin/env python3
"""Starts and stops the PostgreSQL cluster the database tests run against.

    cluster.py start STATE    initdb and start a cluster in a fresh scratch
                              folder, on a Unix socket there (no TCP port);
                              write the ODBC set-up beside it and STATE
    cluster.py stop STATE     stop the cluster and remove the folder

The server refuses to run as root, so under root it runs as the user the
Debian package creates ("postgres", through runuser); any other user runs
it as itself.  STATE (JSON) tells the tests how to reach the cluster, or
why there is none: when something the cluster needs is missing (the
server, the postgres user, the 32-bit ODBC driver manager or driver) or
it does not start, start prints the reason, writes it to STATE and exits
77, so that the fixture and every database test are reported as skipped
with that reason, never as passed.

The ODBC set-up (odbcinst.ini and odbc.ini, found through ODBCSYSINI and
ODBCINI) names the 32-bit PostgreSQL driver by its path and the data
source TVTEST.  UseDeclareFetch=1 with Fetch=1 makes the driver declare a
server cursor for each result and fetch one row at a time, so that the
cursor's name (SQLGetCursorName) names the row just fetched and
UPDATE ... WHERE CURRENT OF reaches it.  MaxVarcharSize=4096 reports
varchar columns up to that size as varchar (text fields), not as long
text (memo fields).
"""
import glob
import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
PORT = 5432  # names the socket file only: the socket lies in the scratch folder
DATABASE = 'postgres'
DSN = 'TVTEST'
I386_LIB = '/usr/lib/i386-linux-gnu'
DRIVER = I386_LIB + '/odbc/psqlodbca.so'
DRIVER_MANAGER = I386_LIB + '/libodbc.so.2'


def server_bin():
    """The folder of the newest installed server's programs, or None."""
    found = sorted(glob.glob('/usr/lib/postgresql/*/bin/initdb'),
                   key=lambda p: [int(x) for x in p.split('/')[4].split('.') if x.isdigit()])
    return os.path.dirname(found[-1]) if found else None


def server_user():
    """The user the server runs as (None: the current one), or the reason there is none."""
    if os.geteuid() != 0:
        return None, None
    try:
        pwd.getpwnam('postgres')
    except KeyError:
        return None, 'running as root, and there is no "postgres" user to run the server as'
    if not shutil.which('runuser'):
        return None, 'running as root, and runuser (util-linux) is missing'
    return 'postgres', None


def as_user(user, args):
    return (['runuser', '-u', user, '--'] if user else []) + args


def missing_parts(bindir):
    if not bindir:
        return 'the PostgreSQL server is not installed (Debian package postgresql)'
    if not shutil.which('psql'):
        return 'psql is not installed (Debian package postgresql-client)'
    if not os.path.exists(DRIVER_MANAGER):
        return f'the 32-bit ODBC driver manager {DRIVER_MANAGER} is missing (Debian package libodbc2:i386)'
    if not os.path.exists(DRIVER):
        return f'the 32-bit PostgreSQL ODBC driver {DRIVER} is missing (Debian package odbc-postgresql:i386)'
    return None


def write_odbc_setup(folder, socket_dir):
    odbc = os.path.join(folder, 'odbc')
    os.makedirs(odbc)
    with open(os.path.join(odbc, 'odbcinst.ini'), 'w') as f:
        f.write(f'[TVPOSTGRES]\nDriver={DRIVER}\n')
    with open(os.path.join(odbc, 'odbc.ini'), 'w') as f:
        f.write(f'[{DSN}]\nDriver=TVPOSTGRES\nServername={socket_dir}\nPort={PORT}\nDatabase={DATABASE}\n'
                f'Username=postgres\nUseDeclareFetch=1\nFetch=1\nMaxVarcharSize=4096\n')
    return odbc


def run(args, what):
    done = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise RuntimeError(f'{what} failed (exit code {done.returncode}): {(done.stderr or done.stdout).strip()}')


def start_cluster(bindir, user):
    folder = tempfile.mkdtemp(prefix='tv-pg-')
    if user:
        entry = pwd.getpwnam(user)
        os.chown(folder, entry.pw_uid, entry.pw_gid)
    data = os.path.join(folder, 'data')
    try:
        run(as_user(user, [os.path.join(bindir, 'initdb'), '-D', data, '-A', 'trust', '-U', 'postgres', '-E', 'UTF8',
                           '--locale=C', '--no-sync']), 'initdb')
        options = f"-k {folder} -p {PORT} -c listen_addresses='' -c fsync=off"
        run(as_user(user, [os.path.join(bindir, 'pg_ctl'), '-D', data, '-o', options, '-l',
                           os.path.join(folder, 'server.log'), '-w', 'start']), 'the server start')
    except (RuntimeError, subprocess.TimeoutExpired) as failure:
        log = os.path.join(folder, 'server.log')
        tail = open(log, errors='replace').read()[-500:] if os.path.exists(log) else ''
        shutil.rmtree(folder, ignore_errors=True)
        raise RuntimeError(f'{failure} {tail}'.strip())
    return folder


def write_state(path, state):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(state, f)


def discard(folder, bindir, user):
    """Stops the server of a cluster folder and removes the folder."""
    subprocess.run(as_user(user, [os.path.join(bindir, 'pg_ctl'), '-D', os.path.join(folder, 'data'), '-m', 'fast',
                                  '-w', 'stop']),
                   stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    shutil.rmtree(folder, ignore_errors=True)


def stop(path):
    if not os.path.exists(path):
        return SKIPPED
    state = json.load(open(path))
    os.remove(path)
    if not state.get('ok'):
        return SKIPPED
    discard(state['folder'], state['bindir'], state['user'])
    print(f'stopped the cluster in {state["folder"]}')
    return 0


def start(path):
    stop(path)  # a cluster an interrupted run left behind
    bindir = server_bin()
    user, why = server_user()
    why = why or missing_parts(bindir)
    if not why:
        try:
            folder = start_cluster(bindir, user)
        except (RuntimeError, OSError, subprocess.TimeoutExpired) as failure:
            why = f'the PostgreSQL cluster did not start: {failure}'
    if why:
        write_state(path, {'ok': False, 'reason': why})
        print(f'skipped: {why}')
        return SKIPPED
    try:
        odbc = write_odbc_setup(folder, folder)
        write_state(path, {'ok': True, 'folder': folder, 'bindir': bindir, 'user': user, 'socket': folder,
                           'port': PORT, 'database': DATABASE, 'odbcsysini': odbc,
                           'odbcini': os.path.join(odbc, 'odbc.ini'), 'psql': shutil.which('psql')})
    except OSError:
        discard(folder, bindir, user)  # nobody could stop a cluster no state names
        raise
    print(f'started a cluster in {folder} ({"as " + user if user else "as the current user"})')
    return 0


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ('start', 'stop'):
        raise SystemExit('usage: cluster.py start|stop STATE')
    return start(sys.argv[2]) if sys.argv[1] == 'start' else stop(sys.argv[2])


if __name__ == '__main__':
    sys.exit(main())

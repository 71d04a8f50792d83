# SPDX-License-Identifier: MIT
# Sourced by scripts/serve and the server's tests: a PostgreSQL cluster of the
# caller's own in a folder, with Debian's initdb and pg_ctl and no system
# service. It listens on a Unix socket in its folder only (no TCP port), and
# trusts the local role it was made with. PostgreSQL refuses to run as root:
# as root the cluster belongs to, and runs as, the package's `postgres` user.
#   start_cluster FOLDER     makes the cluster there if it has none, starts it,
#                            and sets CLUSTER_URL to its database's address
#   stop_cluster FOLDER      stops it (fast: the open connections are closed)

cluster_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

# as_cluster_owner COMMAND...: the command as the cluster's user.
as_cluster_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

start_cluster() {
  local folder
  folder=$(realpath -m "$1")
  if [[ -z $cluster_bin ]]; then
    echo "no PostgreSQL found: install Debian's postgresql" >&2
    return 1
  fi
  mkdir -p "$folder"
  if [[ $(id -u) -eq 0 ]]; then
    chown postgres: "$folder"
    if ! runuser -u postgres -- test -x "$folder"; then
      echo "the postgres user cannot reach $folder: choose a folder it can reach" >&2
      return 1
    fi
  fi
  chmod 700 "$folder"
  if [[ ! -f $folder/data/PG_VERSION ]]; then
    as_cluster_owner "$cluster_bin/initdb" -D "$folder/data" -U tarvanel --auth=trust \
      -E UTF8 --locale=C.UTF-8 --no-sync >"$folder/initdb.log" 2>&1 || {
      cat "$folder/initdb.log" >&2
      return 1
    }
  fi
  as_cluster_owner "$cluster_bin/pg_ctl" -D "$folder/data" -l "$folder/postgres.log" -w \
    -o "-k '$folder' -c listen_addresses='' -p 5432 -c max_connections=200" start >/dev/null || {
    tail -n 20 "$folder/postgres.log" >&2
    return 1
  }
  as_cluster_owner "$cluster_bin/psql" -h "$folder" -U tarvanel -d postgres -qtAc \
    "SELECT 1 FROM pg_database WHERE datname = 'tarvanel'" | grep -q 1 ||
    as_cluster_owner "$cluster_bin/createdb" -h "$folder" -U tarvanel tarvanel
  CLUSTER_URL="host=$folder port=5432 user=tarvanel dbname=tarvanel"
}

stop_cluster() {
  local folder
  folder=$(realpath -m "$1")
  [[ -f $folder/data/postmaster.pid ]] || return 0
  as_cluster_owner "$cluster_bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null 2>&1
}

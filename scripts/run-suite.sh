#!/usr/bin/env bash
# Runs the built suite from one run folder: the authorization server, the
# agent, the setup of the default accounts and the console logged on as
# "system", all with one generated security key.
#
#   TARNWELL_BUILD_DIR    the build folder (default: build)
#   TARNWELL_RUN_DIR      the run folder (default: <build folder>/run)
#   TARNWELL_SERVER_PORT  the authorization server's port (default 7250)
#   TARNWELL_AGENT_PORT   the agent's port (default 7251)
#
# With a display (DISPLAY or WAYLAND_DISPLAY) the console opens there and the
# run ends with it, with its exit status. Without one the console starts
# offscreen, and once its log says "Ready" this prints the log's last lines,
# ends the console, prints how to connect a console from a desktop and,
# last, "Ready"; the server and the agent keep running until Ctrl+C (or
# SIGTERM); should one of them end by itself, the run names it, stops the
# other and fails. Either way everything started here is stopped by its
# process id. A second run in the same folder reuses its key, its accounts
# and its definition files.
#
# It takes no arguments: -h or --help shows this text, anything else is
# refused (exit status 2) before anything starts.
set -euo pipefail
if (($# > 0)); then
  case $1 in
    -h | --help) sed -n '2,/^set /s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "run-suite.sh takes no arguments, only the TARNWELL_ variables that --help names: $*" >&2; exit 2 ;;
  esac
fi
cd "$(dirname "$0")/.."
build_dir=$(realpath -m "${TARNWELL_BUILD_DIR:-build}")
run_dir=$(realpath -m "${TARNWELL_RUN_DIR:-$build_dir/run}")
server_port=${TARNWELL_SERVER_PORT:-7250}
agent_port=${TARNWELL_AGENT_PORT:-7251}
ready_limit=180

umask 077
mkdir -p "$run_dir"/{authserver,agent,registry/machine,registry/user,console/config,console/data,console/cache,console/state}
# Every program of the run keeps its keys and settings in the run folder.
export TARNWELL_REGISTRY_MACHINE=$run_dir/registry/machine
export TARNWELL_REGISTRY_USER=$run_dir/registry/user

pids=()
declare -A names=() outputs=()
stop_all() {
  trap - INT TERM EXIT
  local pid waited
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for ((waited = 0; waited < 100; ++waited)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if ((${#pids[@]})); then echo "Stopped process(es) ${pids[*]}."; fi
  pids=()
  rm -f "$run_dir/pids"
}
trap 'stop_all; exit 130' INT
trap 'stop_all; exit 143' TERM
trap stop_all EXIT

# started <pid> <name> <output file>
started() {
  pids+=("$1")
  names[$1]=$2
  outputs[$1]=$3
  printf '%s\n' "${pids[@]}" >"$run_dir/pids"
}

# Waits until something accepts connections on the port, while the process runs.
wait_for_port() {
  local port=$1 pid=$2 name=$3 tries
  for ((tries = 0; tries < 200; ++tries)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "The $name ended at start-up; its output:" >&2
      tail -n 20 "$4" >&2 || true
      return 1
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "The $name does not listen on 127.0.0.1:$port." >&2
  return 1
}

# The security key: generated once, kept in the run folder (mode 0600).
key_file=$run_dir/security-key
if [ ! -s "$key_file" ]; then
  head -c 32 /dev/urandom | base64 | tr -d '/+=\n' | head -c 32 >"$key_file"
  echo "Generated a security key in $key_file."
fi
key=$(<"$key_file")

# The server keeps its files next to its program, so it runs from a copy in
# the run folder (renamed into place: the old copy may still be mapped).
server_dir=$run_dir/authserver
copy_program() {
  cp "$1" "$2.new"
  mv -f "$2.new" "$2"
}
copy_program "$build_dir/authserver/TarnwellAuthServer" "$server_dir/TarnwellAuthServer"
copy_program "$build_dir/authserver/TarnwellOdbcWorker" "$server_dir/TarnwellOdbcWorker"
[ -f "$server_dir/QuenraSQLite.db" ] || cp "$build_dir/libs/odbc/QuenraSQLite.db" "$server_dir/QuenraSQLite.db"
# Its port, and loopback only unless the file says otherwise already; other
# lines of an existing file stay.
server_cfg=$server_dir/TarnwellAuthServer.cfg
touch "$server_cfg"
{
  grep -Eiv '^[[:space:]]*port([[:space:]]|$)' "$server_cfg" || true
  echo "port $server_port"
  grep -Eiq '^[[:space:]]*local_bind([[:space:]]|$)' "$server_cfg" || echo "local_bind 1"
} >"$server_cfg.new"
mv -f "$server_cfg.new" "$server_cfg"

# The agent's port and loopback address; other lines of an existing file stay.
agent_cfg=$run_dir/agent/TarnwellAgent.cfg
touch "$agent_cfg"
{
  grep -Eiv '^[[:space:]]*(bind|port)([[:space:]]|$)' "$agent_cfg" || true
  printf 'bind 127.0.0.1\nport %s\n' "$agent_port"
} >"$agent_cfg.new"
mv -f "$agent_cfg.new" "$agent_cfg"

# The console runs from the build folder (Configuration.cfg is beside it) and
# keeps its own files in the run folder.
console_log=$run_dir/console/Logfile.txt
console_env=(
  "XDG_CONFIG_HOME=$run_dir/console/config" "XDG_DATA_HOME=$run_dir/console/data"
  "XDG_CACHE_HOME=$run_dir/console/cache" "XDG_STATE_HOME=$run_dir/console/state"
  "TARNWELL_CONSOLE_LOG=$console_log"
)
# The same key for all three; read from standard input where a program can.
# Their output is not shown (the server answers a key it cannot store with its
# usage text), so a failure is told here.
key_not_stored() {
  echo "The $1 could not store the security key in $TARNWELL_REGISTRY_MACHINE." >&2
  exit 1
}
printf '%s\n' "$key" | "$server_dir/TarnwellAuthServer" -K0 - >/dev/null || key_not_stored "authorization server"
printf '%s\n' "$key" | "$build_dir/agent/TarnwellAgent" -K0 - >/dev/null || key_not_stored agent
env "${console_env[@]}" QT_QPA_PLATFORM=offscreen "$build_dir/console/app/TarnwellConsole" "-k0=$key" >/dev/null 2>&1 ||
  key_not_stored console

(cd "$server_dir" && exec ./TarnwellAuthServer -debug) >"$run_dir/authserver.out" 2>&1 &
started $! "authorization server" "$run_dir/authserver.out"
wait_for_port "$server_port" "$!" "authorization server" "$run_dir/authserver.out"
echo "The authorization server listens on 127.0.0.1:$server_port (process $!, output in $run_dir/authserver.out)."

"$build_dir/agent/TarnwellAgent" "-cfg=$agent_cfg" >"$run_dir/agent.out" 2>&1 &
started $! agent "$run_dir/agent.out"
wait_for_port "$agent_port" "$!" "agent" "$run_dir/agent.out"
echo "The agent listens on 127.0.0.1:$agent_port (process $!, output in $run_dir/agent.out)."

password_file="$run_dir/Default Passwords.txt"
setup_status=0
"$build_dir/console/setup/TarnwellSetup" --address=127.0.0.1 "--port=$server_port" \
  "--password-file=$password_file" "--agent=127.0.0.1:$agent_port" || setup_status=$?
case $setup_status in
  0) ;;
  2) echo "The server's accounts and definition files are kept from an earlier run." ;;
  *) echo "The setup step failed." >&2; exit 1 ;;
esac
password=$(sed -n 's/^system: //p' "$password_file" 2>/dev/null || true)
if [ -z "$password" ]; then
  echo "No password of \"system\" in $password_file: remove $run_dir to start afresh." >&2
  exit 1
fi

rm -f "$console_log"
console_args=(-asaddr=127.0.0.1 "-asport=$server_port" -usr=system "-pwd=$password" -m)

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  env "${console_env[@]}" "$build_dir/console/app/TarnwellConsole" "${console_args[@]}" >"$run_dir/console.out" 2>&1 &
  started $! console "$run_dir/console.out"
  console_pid=$!
  echo "The console opens on the display, logged on as \"system\" (its log: $console_log)."
  echo "Closing it, or Ctrl+C here, stops the server and the agent."
  # The run's status is the console's: one that failed fails the run.
  status=0
  wait "$console_pid" || status=$?
  exit "$status"
fi

env "${console_env[@]}" QT_QPA_PLATFORM=offscreen "$build_dir/console/app/TarnwellConsole" "${console_args[@]}" \
  >"$run_dir/console.out" 2>&1 &
started $! console "$run_dir/console.out"
console_pid=$!
echo "No display: the console starts offscreen (process $console_pid)."
for ((waited = 0; waited < ready_limit * 10; ++waited)); do
  if grep -aqE ': Ready[[:space:]]*$' "$console_log" 2>/dev/null; then break; fi
  if ! kill -0 "$console_pid" 2>/dev/null; then
    echo "The console ended before \"Ready\"; the end of its log:" >&2
    tail -n 30 "$console_log" >&2 || true
    exit 1
  fi
  sleep 0.1
done
if ! grep -aqE ': Ready[[:space:]]*$' "$console_log" 2>/dev/null; then
  echo "The console did not reach \"Ready\" within $ready_limit seconds; the end of its log:" >&2
  tail -n 30 "$console_log" >&2 || true
  exit 1
fi
echo "The end of the console's log ($console_log):"
tail -n 12 "$console_log" | tr -d '\r' | sed 's/^/  /'
# The offscreen console has shown what it can; the server and the agent stay.
kill -TERM "$console_pid" 2>/dev/null || true
wait "$console_pid" 2>/dev/null || true
remaining=()
for pid in "${pids[@]}"; do [ "$pid" = "$console_pid" ] || remaining+=("$pid"); done
pids=("${remaining[@]}")
printf '%s\n' "${pids[@]}" >"$run_dir/pids"
cat <<EOF
The authorization server and the agent keep running until Ctrl+C.
To connect a console from a desktop session of this computer:
  TARNWELL_REGISTRY_MACHINE="$TARNWELL_REGISTRY_MACHINE" TARNWELL_REGISTRY_USER="$TARNWELL_REGISTRY_USER" \\
    "$build_dir/console/app/TarnwellConsole" -asaddr=127.0.0.1 -asport=$server_port -usr=system -m
and log on with the password of "system" from "$password_file".
From another computer: set the key there with TarnwellConsole -k0=<the key in $key_file>, and let the
server listen beyond 127.0.0.1 (local_bind 0 in $server_cfg).
EOF
echo "Ready"
# Ctrl+C and SIGTERM end this wait through their traps. A program that ends
# by itself leaves the suite half served: the run fails, and its exit stops
# the other.
ended=
status=0
wait -n -p ended "${pids[@]}" || status=$?
echo "The ${names[$ended]} (process $ended) ended with exit status $status; the end of its output:" >&2
tail -n 20 "${outputs[$ended]}" >&2 || true
exit 1

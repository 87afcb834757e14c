# Sourced by scripts/test.sh (and usable by hand): starts private services for
# the tests and stops them when the shell exits.
#   - Xvfb on a free display (OpenGL through Mesa), exported as DISPLAY
#   - a session D-Bus, exported as DBUS_SESSION_BUS_ADDRESS
#   - a private runtime folder, exported as XDG_RUNTIME_DIR
#   - PulseAudio with a null sink whose monitor records what was played,
#     exported as PULSE_SERVER (sink "marendo_null")

services_dir=""
services_pids=()

stop_services() {
  local pid
  for pid in "${services_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${services_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "$services_dir" ] && rm -rf "$services_dir"
  services_pids=()
}

wait_for() {  # wait_for <seconds> <command...>
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

start_services() {
  services_dir=$(mktemp -d /tmp/marendo-services.XXXXXX)
  trap stop_services EXIT

  local display=99
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
  # An ordinary screen of ratio 1, as the program honours a screen's own
  # density unrounded: Xvfb's own 100 dots per inch would make every test
  # run at 1.04. Tests of other ratios set them themselves.
  Xvfb ":${display}" -screen 0 1920x1080x24 -dpi 96 -nolisten tcp +extension GLX >"$services_dir/xvfb.log" 2>&1 &
  services_pids+=($!)
  export DISPLAY=":${display}"
  wait_for 10 test -e "/tmp/.X11-unix/X${display}" || { echo "Xvfb did not start" >&2; cat "$services_dir/xvfb.log" >&2; return 1; }

  # The user's private runtime folder, as a desktop session has one.
  mkdir -m 700 "$services_dir/runtime"
  export XDG_RUNTIME_DIR="$services_dir/runtime"

  dbus-daemon --session --nofork --address="unix:path=$services_dir/bus" >"$services_dir/dbus.log" 2>&1 &
  services_pids+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$services_dir/bus"
  wait_for 10 test -S "$services_dir/bus" || { echo "D-Bus did not start" >&2; return 1; }

  mkdir -p "$services_dir/pulse"
  XDG_RUNTIME_DIR="$services_dir/pulse" HOME="$services_dir/pulse" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
      --load="module-null-sink sink_name=marendo_null rate=48000" \
      --load="module-native-protocol-unix socket=$services_dir/pulse/native auth-anonymous=1" \
      >"$services_dir/pulse.log" 2>&1 &
  services_pids+=($!)
  export PULSE_SERVER="unix:$services_dir/pulse/native"
  wait_for 10 pactl info || { echo "PulseAudio did not start" >&2; cat "$services_dir/pulse.log" >&2; return 1; }
  pactl set-default-sink marendo_null
}

#!/usr/bin/env bash
# The desktop program as an X client of weston's Xwayland: wayland_e2e.sh's steps, in the way X
# programs run in a Wayland session.
#
#   xwayland_e2e.sh TAVRIK TAVRIK_EMU [--screenshots DIR]
TAVRIK_E2E_XWAYLAND=1 exec "$(dirname "$0")/wayland_e2e.sh" "$@"

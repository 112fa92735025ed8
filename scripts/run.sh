#!/usr/bin/env bash
# Starts the product: the built client served on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
exec node client/e2e/support/static_server.mjs client/dist "${VEYRAK_PORT:-8787}"

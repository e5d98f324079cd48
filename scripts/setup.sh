#!/usr/bin/env bash
# Installs what the build needs, only what is missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libgmime-3.0-dev libedit-dev
  strace)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

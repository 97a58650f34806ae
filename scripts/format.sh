#!/usr/bin/env bash
# Lays out every C++ file of the repository as .clang-format says; with
# --check, changes nothing and fails, naming the files, when one differs.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi

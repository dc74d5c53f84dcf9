#!/usr/bin/env bash
# Developer helper: rebase the current worktree's branch on main, build and test it, then fast-forward
# main to it. Serialised with a lock so parallel landings take turns.
set -euo pipefail
branch="$(git rev-parse --abbrev-ref HEAD)"
main_dir="$(git worktree list --porcelain | awk '/^worktree /{w=$2} /^branch refs\/heads\/main$/{print w}')"
exec 9>/tmp/mould-monitor-land.lock
flock 9
git rebase main
bash scripts/test.sh "$(pwd)/build"
cd "$main_dir"
git merge --ff-only "$branch"
echo "landed $branch on main"

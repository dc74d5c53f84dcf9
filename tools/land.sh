#!/usr/bin/env bash
# Developer helper: rebase the current worktree's branch on main, build and test it, then fast-forward
# main to it. The first build and test run outside the lock, so parallel landings overlap their long
# part; under the lock the branch is rebased again and, when main moved meanwhile, built and tested
# again (incrementally) before main moves.
set -euo pipefail
branch="$(git rev-parse --abbrev-ref HEAD)"
main_dir="$(git worktree list --porcelain | awk '/^worktree /{w=$2} /^branch refs\/heads\/main$/{print w}')"
git rebase main
bash scripts/test.sh "$(pwd)/build"
tested="$(git rev-parse HEAD)"
exec 9>/tmp/mould-monitor-land.lock
flock 9
git rebase main
if [ "$(git rev-parse HEAD)" != "$tested" ]; then
  bash scripts/test.sh "$(pwd)/build"
fi
cd "$main_dir"
git merge --ff-only "$branch"
echo "landed $branch on main"

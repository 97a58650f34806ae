#!/bin/bash
# Installs the build into a scratch prefix and uses the installed tool: its
# files are where the install rules put them, and `trialsim-batch plot` finds
# its companion in libexec/trialsim/ from the tool's own folder, also when
# started through a symbolic link and through PATH.
#
# Usage: installed_layout_test.sh BUILD_DIR RESULTS_JSON
set -u

build=$1
results=$2
work=$(mktemp -d /tmp/trialsim-install.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*"
    exit 1
}

cmake --install "$build" --prefix "$work/usr" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
for file in bin/trialsim-batch bin/trialsim libexec/trialsim/trialsim-batch-plot share/doc/trialsim/LICENSE; do
    [ -e "$work/usr/$file" ] || fail "$file is not installed"
done
[ -e "$work/usr/bin/trialsim-batch-plot" ] && fail "the plot companion is installed in bin/"

plot_into() {
    local out=$1
    shift
    "$@" plot "$results" --output-dir "$out" || fail "plot into $out: exit $?"
    for chart in boundaries stopping-probabilities stopping-times; do
        [ -s "$out/$chart.png" ] || fail "$out/$chart.png was not drawn"
    done
}
unset DISPLAY WAYLAND_DISPLAY
plot_into "$work/direct" "$work/usr/bin/trialsim-batch"
ln -s "$work/usr/bin/trialsim-batch" "$work/link"
plot_into "$work/linked" "$work/link"
PATH="$work/usr/bin:$PATH" plot_into "$work/from-path" trialsim-batch
echo "passed"

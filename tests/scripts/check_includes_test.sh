#!/usr/bin/env bash
# The layer check must still catch each kind of bad include: runs it on a
# small tree of our own with one fault of each kind and compares its report.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src"/{util,ledger/gui,ledger/render,editing,print,app,cli,zzz}
printf '#pragma once\n' > "$tree/src/util/Amount.h"
printf '#pragma once\n#include "util/Amount.h"\n#include <QString>\n' > "$tree/src/ledger/Book.h"
printf '#pragma once\n' > "$tree/src/ledger/gui/Grid.h"
printf '#pragma once\n' > "$tree/src/ledger/render/Painter.h"
printf '#pragma once\n' > "$tree/src/print/Pages.h"
printf '#include "ledger/Book.h"\n#include "ledger/gui/Grid.h"\n#include <ledger/Book.h>\n' > "$tree/src/editing/Rows.cpp"
printf '#include "print/Pages.h"\n#include "ledger/render/Painter.h"\n' > "$tree/src/ledger/Book.cpp"
printf '#include "ledger/gui/Grid.h"\n#include "util/Amount.h"\n' > "$tree/src/ledger/render/Painter.cpp"
printf '#include "cli/Tool.h"\n#include "ledger/gui/Grid.h"\n' > "$tree/src/app/main.cpp"
printf '#pragma once\n' > "$tree/src/cli/Tool.h"
printf '#include "ledger/render/Painter.h"\n' > "$tree/src/cli/main.cpp"
printf 'int x;\n' > "$tree/src/zzz/a.cpp"

set +e
bash "$script" "$tree" > "$tree/out.txt" 2>&1
status=$?
set -e
expected=$(cat <<EXPECTED
$tree/src/app/main.cpp:1: #include "cli/Tool.h"  (app may not include cli)
$tree/src/editing/Rows.cpp:2: #include "ledger/gui/Grid.h"  (core code may not include widgets)
$tree/src/editing/Rows.cpp:3: #include <ledger/Book.h>  (project headers are included with quotes)
$tree/src/ledger/Book.cpp:1: #include "print/Pages.h"  (ledger may not include print)
$tree/src/ledger/Book.cpp:2: #include "ledger/render/Painter.h"  (core code may not include painters)
$tree/src/ledger/render/Painter.cpp:1: #include "ledger/gui/Grid.h"  (painters may not include widgets)
$tree/src/zzz/a.cpp: folder 'zzz' is not in the layer order
EXPECTED
)
actual=$(sort "$tree/out.txt")
if [[ $status -ne 1 || "$actual" != "$expected" ]]; then
    echo "exit status $status; report:"; echo "$actual"; echo "expected:"; echo "$expected"
    exit 1
fi

# The same tree without its faults passes.
rm -r "$tree/src/zzz" "$tree/src/app/main.cpp" "$tree/src/editing/Rows.cpp" "$tree/src/ledger/Book.cpp" "$tree/src/ledger/render/Painter.cpp"
bash "$script" "$tree" | grep -qx 'include layers: ok'
echo "layer check self-test: ok"

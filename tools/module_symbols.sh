#!/usr/bin/env bash
# The platform's layers as the linker sees them: which module's objects call or read which other
# module's symbols. The include check cannot see a function declared by hand where it is called;
# this can. With --check, fails on a module that uses a symbol of a module above it.
#   module_symbols.sh [--check] NM module=obj,obj,... module=obj,... ...   (modules lowest first)
set -euo pipefail
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
nm_tool=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

order=()
for spec in "$@"; do
  module=${spec%%=*}
  order+=("$module")
  IFS=, read -r -a objects <<<"${spec#*=}"
  [ "${#objects[@]}" -gt 0 ] || continue
  # -A: each line starts with its object file, so one run per module reads them all.
  "$nm_tool" -A --defined-only --extern-only "${objects[@]}" |
    awk -v m="$module" 'NF >= 3 { print $NF, m }' >>"$work/defined"
  "$nm_tool" -A --undefined-only "${objects[@]}" |
    awk -v m="$module" '{ file = $1; sub(/:.*/, "", file); sub(/.*\//, "", file); print $NF, m, file }' \
      >>"$work/used"
done

sort -u -k1,1 "$work/defined" >"$work/defined.sorted"
sort -k1,1 "$work/used" >"$work/used.sorted"
# symbol user object owner, for the uses of another module's symbols
join -1 1 -2 1 -o 1.1,1.2,1.3,2.2 "$work/used.sorted" "$work/defined.sorted" |
  awk '$2 != $4' >"$work/crossing"

level() {
  local i
  for i in "${!order[@]}"; do
    if [ "${order[$i]}" = "$1" ]; then
      echo "$i"
      return
    fi
  done
  echo -1
}

echo "The platform's modules, lowest first, and the modules whose symbols each uses:"
broken=0
for module in "${order[@]}"; do
  mine=$(level "$module")
  uses=""
  for other in "${order[@]}"; do
    if awk -v m="$module" -v o="$other" '$2 == m && $4 == o { found = 1; exit } END { exit !found }' \
      "$work/crossing"; then
      uses+=" $other"
      if [ "$(level "$other")" -gt "$mine" ]; then
        broken=1
        awk -v m="$module" -v o="$other" '$2 == m && $4 == o { print $3 ": " $1 }' "$work/crossing" |
          sort -u | head -5 | c++filt |
          sed "s/^/  $module uses $other, a module above it: /" >>"$work/problems"
      fi
    fi
  done
  echo "  $module ->$uses"
done
if [ "$broken" = 1 ]; then
  echo
  echo "The platform's layers are broken:"
  cat "$work/problems"
  exit "$check"
fi
echo "No module uses one above it."

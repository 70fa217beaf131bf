#!/usr/bin/env bash
# Checks on the release build from outside, with the tools a player's download is judged by.
#
#   check_release.sh files --zip ZIP --program EXE --library DLL --library-name NAME
#                          --guide-source UTF8_TEXT --objdump OBJDUMP --size-limit BYTES(0: none)
#                          --build-paths "A;B"
#     The zip and its sum file, what the zip holds, the program's size, that program and library
#     import only system DLLs and hold no build path, and the guide's encoding (GBK, CR LF).
#
#   check_release.sh reproducible --zip ZIP --source SRC --work DIR --toolchain FILE
#     Builds the package a second time from a copy of the sources, in another folder, time zone,
#     locale and umask, and compares the bytes of the two zips.
set -euo pipefail

mode=${1:?usage: check_release.sh files|reproducible OPTIONS}
shift
declare -A opt
while [ $# -gt 0 ]; do
  opt[${1#--}]=$2
  shift 2
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# DLLs that every Windows has in its system folder.
system_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll msvcrt.dll advapi32.dll shell32.dll
  ole32.dll oleaut32.dll comdlg32.dll shlwapi.dll version.dll uxtheme.dll dwmapi.dll imm32.dll
  winmm.dll "

check_imports() {
  local file=$1 dlls
  dlls=$("${opt[objdump]}" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  [ -n "$dlls" ] || { fail "$file: no import table found"; return; }
  for dll in $dlls; do
    [[ $system_dlls == *" $dll "* ]] || fail "$file imports $dll, which is not a system DLL"
  done
  echo "$(basename "$file") imports: $(echo $dlls)"
}

check_no_build_paths() {
  local file=$1 path
  IFS=';' read -ra paths <<<"${opt[build-paths]}"
  for path in "${paths[@]}"; do
    [ -n "$path" ] || continue
    if { strings -a "$file"; strings -a -e l "$file"; } | grep -qF "$path"; then
      fail "$file holds the build path $path"
    fi
  done
}

files() {
  local zip=${opt[zip]} program=${opt[program]} library=${opt[library]}
  [ -f "$zip" ] || { fail "no package $zip"; return; }
  (cd "$(dirname "$zip")" && sha256sum --quiet -c "$(basename "$zip").sha256") ||
    fail "the sum file does not match the zip"

  local unpacked
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' RETURN
  python3 - "$zip" "$unpacked" <<'PY' || fail "the zip does not hold what a player needs"
import sys, zipfile
zip_path, out = sys.argv[1:3]
with zipfile.ZipFile(zip_path) as z:
    names = [i.filename for i in z.infolist()]
    expected = ["LiutingNamer.exe", "使用说明.txt"]
    if names != expected:
        sys.exit(f"entries {names}, expected {expected}")
    for i in z.infolist():
        if not i.filename.isascii() and not i.flag_bits & 0x800:
            sys.exit(f"{i.filename}: name not marked as UTF-8")
    z.extractall(out)
PY
  cmp -s "$program" "$unpacked/LiutingNamer.exe" || fail "the zip's program is not the built one"

  local program_size library_size zip_size
  program_size=$(stat -c %s "$program")
  library_size=$(stat -c %s "$library")
  zip_size=$(stat -c %s "$zip")
  echo "sizes: zip $zip_size, program $program_size, skin library $library_size (bytes)"
  if [ "${opt[size-limit]}" -gt 0 ] && [ "$program_size" -gt "${opt[size-limit]}" ]; then
    fail "the program has $program_size bytes, more than ${opt[size-limit]}"
  fi

  check_imports "$program"
  check_imports "$library"
  check_no_build_paths "$program"
  check_no_build_paths "$library"

  # The guide: GBK that iconv reads back to its UTF-8 source, every line ended by CR LF.
  local guide=$unpacked/使用说明.txt utf8
  if ! utf8=$(iconv -f GBK -t UTF-8 "$guide"); then
    fail "the guide is not GBK"
  elif [ "$(printf '%s' "$utf8" | tr -d '\r')" != "$(cat "${opt[guide-source]}")" ]; then
    fail "the guide read as GBK differs from its source"
  fi
  local lines crlf
  lines=$(tr -cd '\n' <"$guide" | wc -c)
  crlf=$(grep -c $'\r$' "$guide" || true)
  [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] || fail "the guide has lines without CR LF"
  # NAME: the file name the program gives its library beside itself.
  for word in 单姓 复姓 指定姓氏 武侠名 "${opt[library-name]}" 离线; do
    grep -qF "$word" <<<"$utf8" || fail "the guide does not mention $word"
  done
}

# Copies the sources of $1 into $2 and builds the package there with toolchain $3.
build_again() {
  local source=$1 work=$2 toolchain=$3
  mkdir -p "$work/sources"

  # The same time stamp as the first package: that of the last commit of the sources.
  if epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$epoch}
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
      xargs -0 tar -cf - --no-recursion 2>/dev/null) | tar -xf - -C "$work/sources"
  else
    tar -cf - -C "$source" --exclude=./build . | tar -xf - -C "$work/sources"
  fi

  cmake -S "$work/sources" -B "$work/elsewhere/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/sources/${toolchain#"$source"/}" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DLTN_RELEASE=ON -DLTN_RELEASE_TESTS=OFF \
    -DLTN_WERROR=ON -DLTN_BENCHMARKS=OFF >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; echo "the second build does not configure"; return 1; }
  cmake --build "$work/elsewhere/build" --target package -j "$(nproc)" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; echo "the second build fails"; return 1; }
}

reproducible() {
  local zip=${opt[zip]} source=${opt[source]} work=${opt[work]} toolchain=${opt[toolchain]}
  [ -f "$zip" ] || { fail "no package $zip"; return; }
  rm -rf "$work"
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work"

  # The second build shares nothing of the first's settings that could reach the bytes: another
  # folder, a time zone 14 hours east of UTC, another locale and a umask that keeps files private.
  # The locale must still spell the guide's Chinese file name (CPack cannot read it under C): a
  # Chinese one, made here from the machine's locale sources, or else C.UTF-8.
  local locale=C.UTF-8 locpath=""
  mkdir -p "$work/locale"
  if localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" >/dev/null 2>&1; then
    locale=zh_CN.UTF-8
    locpath=$work/locale
  fi
  local current=${LC_ALL:-${LC_CTYPE:-${LANG:-C}}}
  [ "$current" = "$locale" ] && echo "note: the second build's locale is the first's ($locale)"
  echo "second build: TZ=<+14>-14 LC_ALL=$locale umask 077"
  (
    umask 077
    export TZ='<+14>-14' LC_ALL=$locale
    [ -n "$locpath" ] && export LOCPATH=$locpath
    build_again "$source" "$work" "$toolchain"
  ) || { fail "no second build to compare"; return; }
  local again=$work/elsewhere/build/$(basename "$zip")
  if cmp -s "$zip" "$again"; then
    echo "the same zip from two builds: $(sha256sum "$zip" | cut -d' ' -f1)"
  else
    fail "two builds give different zips"
    python3 - "$zip" "$again" <<'PY' >&2
import sys, zipfile
a, b = (zipfile.ZipFile(p) for p in sys.argv[1:3])
for x, y in zip(a.infolist(), b.infolist()):
    if (x.filename, x.date_time, x.CRC) != (y.filename, y.date_time, y.CRC):
        print(f"  {x.filename} {x.date_time} {x.CRC:08x} | {y.filename} {y.date_time} {y.CRC:08x}")
PY
  fi
}

case "$mode" in
  files) files ;;
  reproducible) reproducible ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ]

# Finds Wine's programs on this machine; sourced by the scripts that run Windows programs.
#   ltn_wine win32|win64|server   prints the path of the 32-bit loader, the 64-bit loader or
#                                 wineserver, or fails when there is none.
# Distributions put them in different places: Debian keeps the loaders in /usr/lib/wine behind a
# wrapper script on PATH, Fedora and Arch put wine64 or a loader for both on PATH, WineHQ's
# packages use /opt/wine-*/bin. LTN_WINE32, LTN_WINE64 and LTN_WINESERVER name them outright.

ltn_wine_dirs() {
  local on_path
  for on_path in wine wine64 wineserver; do
    on_path=$(command -v "$on_path" 2>/dev/null) || continue
    dirname "$(readlink -f "$on_path")"
  done
  printf '%s\n' /usr/lib/wine /usr/lib64/wine /usr/lib/x86_64-linux-gnu/wine \
    /usr/lib/i386-linux-gnu/wine /usr/libexec/wine /opt/wine-stable/bin /opt/wine-devel/bin \
    /opt/wine-staging/bin /usr/bin /usr/local/bin
}

# An ELF program (not a wrapper script) of one of the given names, first in the folders above.
ltn_wine_find() {
  local dir name file
  while read -r dir; do
    for name in "$@"; do
      file=$dir/$name
      [ -f "$file" ] && [ -x "$file" ] || continue
      if [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ]; then
        echo "$file"
        return 0
      fi
    done
  done < <(ltn_wine_dirs)
  return 1
}

ltn_wine() {
  case "$1" in
    # A loader named wine runs 32-bit programs: Debian's is itself 32-bit; a Wine built for
    # both (new WoW64) runs them from its 64-bit one.
    win32) [ -n "${LTN_WINE32:-}" ] && echo "$LTN_WINE32" || ltn_wine_find wine ;;
    win64) [ -n "${LTN_WINE64:-}" ] && echo "$LTN_WINE64" || ltn_wine_find wine64 wine ;;
    # wineserver may be a script that picks the right one; any will do.
    server)
      [ -n "${LTN_WINESERVER:-}" ] && { echo "$LTN_WINESERVER"; return; }
      local dir
      while read -r dir; do
        [ -x "$dir/wineserver" ] && { echo "$dir/wineserver"; return 0; }
      done < <(ltn_wine_dirs)
      return 1
      ;;
    *) echo "ltn_wine: unknown $1" >&2; return 2 ;;
  esac
}

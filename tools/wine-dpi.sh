# Display scaling for programs run under Wine; sourced by wine-run when LTN_DPI is set.
#   ltn_use_dpi_prefix DPI   points WINEPREFIX at a copy of the prepared prefix whose display
#                            scaling is DPI (96 is 100 %, 120 125 %, 144 150 %, 192 200 %), made
#                            on first use. 96 keeps the prepared prefix itself.
# Wine takes the scale from LogPixels in three registry keys and reads it when its server starts,
# so each scale has a prefix of its own rather than one prefix switched back and forth. A copy
# takes seconds; making a prefix takes minutes. The copy follows the prepared prefix: it is made
# again when that one's settings change.
ltn_use_dpi_prefix() {
  local dpi=$1
  [[ $dpi =~ ^[0-9]+$ ]] && [ "$dpi" -ge 48 ] && [ "$dpi" -le 480 ] ||
    { echo "wine-run: LTN_DPI must be a number of dots per inch (96 is 100 %)" >&2; return 2; }
  [ "$dpi" -eq 96 ] && return 0
  local base=$WINEPREFIX
  local scaled=$base-dpi$dpi
  local want
  want="$dpi $(cat "$base/.liuting-namer-ready")"
  if ! [ -f "$scaled/.liuting-namer-dpi" ] || [ "$(cat "$scaled/.liuting-namer-dpi")" != "$want" ]
  then
    (
      flock 9
      [ -f "$scaled/.liuting-namer-dpi" ] && [ "$(cat "$scaled/.liuting-namer-dpi")" = "$want" ] &&
        exit 0
      local work=$scaled.making settings
      rm -rf "$work"
      cp -a "$base" "$work"
      rm -f "$work/.liuting-namer-ready"
      settings=$work/drive_c/dpi.reg
      local value
      value=$(printf '%08x' "$dpi")
      printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Control Panel\Desktop]' "\"LogPixels\"=dword:$value" '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts]' "\"LogPixels\"=dword:$value" '' \
        '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]' \
        "\"LogPixels\"=dword:$value" >"$settings"
      WINEPREFIX=$work "$wine64" regedit /S 'C:\dpi.reg' >/dev/null 2>&1 9>&-
      WINEPREFIX=$work "$wineserver" -w 9>&-
      rm -f "$settings"
      echo "$want" >"$work/.liuting-namer-dpi"
      rm -rf "$scaled"
      mv "$work" "$scaled"
    ) 9>"$state_dir/prefix-dpi$dpi.lock" || return 1
  fi
  export WINEPREFIX=$scaled
}

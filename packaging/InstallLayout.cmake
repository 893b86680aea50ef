# The two ways Ostravel installs on Linux, each an install component whose parts sit under one
# prefix:
#   per-user     prefix $HOME, no root needed: where hosts and desktops look for one user's things;
#   system-wide  prefix /usr/local (or /usr for the Debian package): for everyone.
# Read by the install rules and by the install and uninstall scripts.

set(OSTRAVEL_INSTALL_LAYOUTS per-user system-wide)

set(OSTRAVEL_PER_USER_LV2_DIR         .lv2)
set(OSTRAVEL_PER_USER_VST3_DIR        .vst3)
set(OSTRAVEL_PER_USER_VST3_PRESET_DIR .vst3/presets)
set(OSTRAVEL_PER_USER_CLAP_DIR        .clap)
set(OSTRAVEL_PER_USER_BIN_DIR         .local/bin)
set(OSTRAVEL_PER_USER_DATA_DIR        .local/share)

set(OSTRAVEL_SYSTEM_WIDE_LV2_DIR         lib/lv2)
set(OSTRAVEL_SYSTEM_WIDE_VST3_DIR        lib/vst3)
set(OSTRAVEL_SYSTEM_WIDE_VST3_PRESET_DIR share/vst3/presets)
set(OSTRAVEL_SYSTEM_WIDE_CLAP_DIR        lib/clap)
set(OSTRAVEL_SYSTEM_WIDE_BIN_DIR         bin)
set(OSTRAVEL_SYSTEM_WIDE_DATA_DIR        share)

# Where `make install` keeps the list of what it installed, for `make uninstall`.
set(OSTRAVEL_INSTALL_MANIFEST_NAME Ostravel/install-manifest.txt)

# Sets <out_var> to the variable prefix of a layout's directories, e.g. OSTRAVEL_PER_USER.
function(ostravel_layout_variable_prefix layout out_var)
    string(TOUPPER "${layout}" upper)
    string(REPLACE "-" "_" upper "${upper}")
    set(${out_var} "OSTRAVEL_${upper}" PARENT_SCOPE)
endfunction()

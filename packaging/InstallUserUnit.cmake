# Installs the systemd user unit with ExecStart naming the ovalith of the prefix actually
# installed into (so `cmake --install build --prefix ~/.local` gets a working unit). Runs at
# install time; the caller sets unit_source, staging_folder, and bin_folder and doc_folder
# (relative to the prefix).
#
# systemd looks for user units in /usr/lib, /usr/local/lib and ~/.local/share, so prefixes
# other than /usr and /usr/local get share/systemd/user.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
    set(unit_folder "${CMAKE_INSTALL_PREFIX}/lib/systemd/user")
else()
    set(unit_folder "${CMAKE_INSTALL_PREFIX}/share/systemd/user")
endif()
file(READ "${unit_source}" unit)
string(REGEX REPLACE "\nExecStart=[^ \n]*ovalith "
       "\nExecStart=${CMAKE_INSTALL_PREFIX}/${bin_folder}/ovalith " unit "${unit}")
string(REGEX REPLACE "\nDocumentation=file://[^\n]*/doc/ovalith/"
       "\nDocumentation=file://${CMAKE_INSTALL_PREFIX}/${doc_folder}/" unit "${unit}")
# One staging folder per destination, so installs into different places may run at once.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(staged "${staging_folder}/${destination}/ovalith-watch.service")
file(WRITE "${staged}" "${unit}")
file(INSTALL DESTINATION "${unit_folder}" TYPE FILE FILES "${staged}")

# Run by cpack on the files staged for the Debian package, before it packs
# them: Debian keeps the programs of games in /usr/games, not /usr/bin. The
# launcher finds the program through ../libexec, which is the same from both.
set(staged ${CPACK_TEMPORARY_DIRECTORY}/usr)
if(NOT EXISTS ${staged}/bin/stickgame)
  message(FATAL_ERROR "deb_layout.cmake: no launcher at ${staged}/bin/stickgame")
endif()
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/stickgame ${staged}/games/stickgame)
file(GLOB left ${staged}/bin/*)
if(left)
  message(FATAL_ERROR "deb_layout.cmake: ${staged}/bin holds more than the launcher: ${left}")
endif()
file(REMOVE_RECURSE ${staged}/bin)

# Run by cpack after each kind of package it made (CPACK_POST_BUILD_SCRIPTS),
# while the packages are still in its own folder, before it copies them to
# CPACK_PACKAGE_DIRECTORY: writes SHA256SUMS there, beside where they go, a
# line "<SHA-256>  <file>" for each,
# as `sha256sum -c SHA256SUMS` checks a download. The lines of packages an
# earlier run put there (the zip's, when this is the installer's turn) are
# kept, those of the same names replaced.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  set(sums "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
  set(lines "")
  if(EXISTS "${sums}")
    file(STRINGS "${sums}" lines)
    list(FILTER lines EXCLUDE REGEX "^[0-9a-f]+  ${name}$")
  endif()
  file(SHA256 "${package}" hash)
  list(APPEND lines "${hash}  ${name}")
  list(SORT lines)
  list(JOIN lines "\n" text)
  file(WRITE "${sums}" "${text}\n")
endforeach()

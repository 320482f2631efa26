# Run by cpack on the files staged for a package, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): dates every file at SOURCE_DATE_EPOCH
# (packaging/source_date.cmake), which cpack's zip would otherwise take from
# the build folder. The installer stores no dates (installer.nsh).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return() # source_date.cmake has said why
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
if(staged)
  execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${staged}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "zip_dates.cmake: touch could not date the files in "
                        "${CPACK_TEMPORARY_DIRECTORY}")
  endif()
endif()

# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): every file in a
# package is dated at the commit the build was made from, through
# SOURCE_DATE_EPOCH, which cpack honours, so that two builds of one commit
# pack the same bytes. A SOURCE_DATE_EPOCH already set is kept; a source tree
# that is not a git checkout packs today's dates, and says so.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C "${CPACK_STICKGAME_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch
    RESULT_VARIABLE failed
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(WARNING "${CPACK_STICKGAME_SOURCE_DIR} is not a git checkout: the packages carry "
                    "today's file dates (set SOURCE_DATE_EPOCH to the source's date to pack "
                    "the same bytes every time)")
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  endif()
endif()
# A zip keeps its dates in local time: the same for every packer.
set(ENV{TZ} UTC)

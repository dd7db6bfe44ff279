# Makes the installer's payload: the update package of the desk software out
# of the program folder, then the payload itself with the read-me, that
# package, the upgrader and the uninstaller. Both with the package tool.
#   cmake -DOUT=<program folder> -DSOURCE=<this folder> -DSTAGE=<scratch folder>
#         -DTOOL=<zelk-package> -DPAYLOAD=<KeSetup.7z> [-DLEVEL=0-9|store] -P make_payload.cmake
# LEVEL is the packages' compression level (the package tool's own default
# unless given).
#
# Two builds of one tree may make the payload at once (a build of one test's
# targets beside a whole build): each run stages in a folder of its own below
# STAGE and moves its payload into place in one step, so neither removes the
# other's files and a reader of KeSetup.7z never sees a half-written one.

string(RANDOM LENGTH 12 run)
set(STAGE "${STAGE}/${run}")
file(REMOVE_RECURSE "${STAGE}")
set(desk "${STAGE}/package/DeskSoftware")
file(MAKE_DIRECTORY "${desk}" "${STAGE}/payload")
# What StartZelk runs with; the tools, simulators and the payload stay out.
# The package tool only reads the staged files, so they are hard links to the
# program folder's where the file system allows: a copy of the folder (most
# of a gigabyte in a sanitized build) cost as much as packing it.
foreach(item StartZelk ZelkHibernate ZelkHooks.so Zelk.ini lib bin_release controls system)
  if(EXISTS "${OUT}/${item}")
    execute_process(COMMAND cp -a --link "${OUT}/${item}" "${desk}/" RESULT_VARIABLE linked ERROR_QUIET)
    if(NOT linked EQUAL 0)
      file(REMOVE_RECURSE "${desk}/${item}")
      file(COPY "${OUT}/${item}" DESTINATION "${desk}" USE_SOURCE_PERMISSIONS)
    endif()
  endif()
endforeach()

function(_make description folder archive)
  set(level "")
  if(DEFINED LEVEL AND NOT LEVEL STREQUAL "")
    set(level --level "${LEVEL}")
  endif()
  execute_process(COMMAND "${TOOL}" make "${description}" "${folder}" "${archive}" ${level} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${STAGE}")
    message(FATAL_ERROR "zelk-package make ${archive}: ${result}")
  endif()
endfunction()

_make("${SOURCE}/UpdateDescription.xml" "${STAGE}/package" "${STAGE}/payload/V6.4.8.360_Update_OfflineEditor.7z")
file(COPY "${SOURCE}/All About Tallowmere Ke.txt" "${OUT}/ZelkUpgrader" "${OUT}/Uninstall"
     DESTINATION "${STAGE}/payload" USE_SOURCE_PERMISSIONS)
_make("${SOURCE}/UpdateDescription.xml" "${STAGE}/payload" "${STAGE}/KeSetup.7z")
file(RENAME "${STAGE}/KeSetup.7z" "${PAYLOAD}")
file(REMOVE_RECURSE "${STAGE}")

# Makes the installer's payload: the update package of the desk software out
# of the program folder, then the payload itself with the read-me, that
# package, the upgrader and the uninstaller. Both with the package tool.
#   cmake -DOUT=<program folder> -DSOURCE=<this folder> -DSTAGE=<scratch folder>
#         -DTOOL=<zelk-package> -DPAYLOAD=<KeSetup.7z> -P make_payload.cmake

file(REMOVE_RECURSE "${STAGE}")
set(desk "${STAGE}/package/DeskSoftware")
file(MAKE_DIRECTORY "${desk}" "${STAGE}/payload")
# What StartZelk runs with; the tools, simulators and the payload stay out.
foreach(item StartZelk ZelkHibernate ZelkHooks.so Zelk.ini lib bin_release controls system)
  if(EXISTS "${OUT}/${item}")
    file(COPY "${OUT}/${item}" DESTINATION "${desk}" USE_SOURCE_PERMISSIONS)
  endif()
endforeach()

function(_make description folder archive)
  execute_process(COMMAND "${TOOL}" make "${description}" "${folder}" "${archive}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "zelk-package make ${archive}: ${result}")
  endif()
endfunction()

_make("${SOURCE}/UpdateDescription.xml" "${STAGE}/package" "${STAGE}/payload/V6.4.8.360_Update_OfflineEditor.7z")
file(COPY "${SOURCE}/All About Tallowmere Ke.txt" "${OUT}/ZelkUpgrader" "${OUT}/Uninstall"
     DESTINATION "${STAGE}/payload" USE_SOURCE_PERMISSIONS)
_make("${SOURCE}/UpdateDescription.xml" "${STAGE}/payload" "${STAGE}/KeSetup.7z")
file(RENAME "${STAGE}/KeSetup.7z" "${PAYLOAD}")
file(REMOVE_RECURSE "${STAGE}")

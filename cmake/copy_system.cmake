cmake_minimum_required(VERSION 3.25)
# Copies the hand-written areas of system/ (SOURCE) into the built tree
# (DESTINATION) afresh, and removes every folder of the built tree that is
# neither one of them nor one of the built areas (BUILT, comma-separated), so
# nothing stale survives a rebuild. Run by the target zelk_system.
string(REPLACE "," ";" built "${BUILT}")
file(GLOB sources LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
file(MAKE_DIRECTORY "${DESTINATION}")
file(GLOB present LIST_DIRECTORIES true RELATIVE "${DESTINATION}" "${DESTINATION}/*")
foreach(entry IN LISTS present)
  if(NOT entry IN_LIST built)
    file(REMOVE_RECURSE "${DESTINATION}/${entry}")
  endif()
endforeach()
foreach(entry IN LISTS sources)
  file(COPY "${SOURCE}/${entry}" DESTINATION "${DESTINATION}")
endforeach()

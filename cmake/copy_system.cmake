cmake_minimum_required(VERSION 3.25)
# Copies the hand-written areas of system/ (SOURCE; FILES, comma-separated
# and relative to it, are every file they hold) into the built tree
# (DESTINATION) afresh, and removes every folder of the built tree that is
# neither one of them nor one of the built areas (BUILT, comma-separated), so
# nothing stale survives a rebuild. Run by the target zelk_system whenever
# one of the files or one of the lists changes.
string(REPLACE "," ";" built "${BUILT}")
string(REPLACE "," ";" files "${FILES}")
file(MAKE_DIRECTORY "${DESTINATION}")
file(GLOB present LIST_DIRECTORIES true RELATIVE "${DESTINATION}" "${DESTINATION}/*")
foreach(entry IN LISTS present)
  if(NOT entry IN_LIST built)
    file(REMOVE_RECURSE "${DESTINATION}/${entry}")
  endif()
endforeach()
foreach(file IN LISTS files)
  get_filename_component(folder "${DESTINATION}/${file}" DIRECTORY)
  file(COPY "${SOURCE}/${file}" DESTINATION "${folder}")
  # The copy keeps the source's time stamp: the build takes a copy older
  # than its inputs for one still to be made.
  file(TOUCH_NOCREATE "${DESTINATION}/${file}")
endforeach()

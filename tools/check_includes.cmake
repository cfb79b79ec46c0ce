# Refuses the quoted includes of one library that its view would not find.
# A quoted include is looked up beside the including file before the view,
# so "../economy/economy.h" reaches a folder the view leaves out.
# Every quoted include of a library names its file from the top of the tree,
# in a folder the library may see.
#
#   cmake -DROOT=SRC -DFOLDER=engine -DSEES=platform,shell,engine [-DSTAMP=FILE]
#         -P tools/check_includes.cmake
cmake_minimum_required(VERSION 3.22)
if(NOT ROOT OR NOT FOLDER OR NOT SEES)
  message(FATAL_ERROR "check_includes: ROOT, FOLDER and SEES are needed")
endif()
string(REPLACE "," ";" sees "${SEES}")
string(REPLACE ";" " " seesText "${sees}")

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${FOLDER}/*.h ${ROOT}/${FOLDER}/*.hpp ${ROOT}/${FOLDER}/*.cpp)
list(SORT files)
set(faults "")
foreach(rel ${files})
  file(STRINGS ${ROOT}/${rel} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(dir ${ROOT}/${rel} DIRECTORY)
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      continue()
    endif()
    set(inc "${CMAKE_MATCH_1}")
    string(REPLACE "/" ";" parts "${inc}")
    list(GET parts 0 top)
    if(inc MATCHES "(^|/)\\.\\.?(/|$)" OR inc MATCHES "^/")
      # Where the compiler would take it from.
      get_filename_component(target ${inc} ABSOLUTE BASE_DIR ${dir})
      file(RELATIVE_PATH target ${ROOT} ${target})
      string(APPEND faults "${rel}: #include \"${inc}\" is written relative to the file (it reaches ${target}); "
                           "name it from the top of the tree, in a folder ${FOLDER} may include (${seesText})\n")
    elseif(NOT top IN_LIST sees)
      string(APPEND faults "${rel}: #include \"${inc}\" is not in a folder ${FOLDER} may include (${seesText})\n")
    endif()
  endforeach()
endforeach()
if(faults)
  # Each on a line of its own, unwrapped, so that it reads as file: message.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "${FOLDER}/ has includes past the build's views (above)")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()

# The touch driver's import libraries Pelmar.exe links against.
#
# HALVO_DRIVER_KIT names a folder with a vendor kit's import libraries for this build's
# architecture (HalvoPubIf.lib and HalvoIntf.lib, or lib<name>.a / lib<name>.dll.a); empty, the
# default, links the simulated kit of driver/, which is a test kit and never shipped.
#
# suite_driver_def(<dll> <variable>): the .def file of <dll>'s exports for this architecture.
# suite_link_driver_kit(<target>): links <target> against the chosen kit.
include_guard(GLOBAL)

set(HALVO_DRIVER_KIT "" CACHE PATH
    "Folder of a driver kit's import libraries for this architecture; empty: the simulated kit")

set(SUITE_DRIVER_DLLS HalvoPubIf HalvoIntf)
set(SUITE_DRIVER_DEF_DIR "${CMAKE_CURRENT_LIST_DIR}/../driver")

# The .def files list the exports decorated for 32-bit stdcall (Name@bytes); a 64-bit kit has
# one calling convention and no decoration, so its copy drops the @bytes.
function(suite_driver_def dll variable)
  set(def "${SUITE_DRIVER_DEF_DIR}/${dll}.def")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    get_filename_component(def "${def}" ABSOLUTE)
  else()
    file(READ "${def}" text)
    string(REGEX REPLACE "@[0-9]+" "" text "${text}")
    set(undecorated "${CMAKE_BINARY_DIR}/driver-def/${dll}.def")
    file(CONFIGURE OUTPUT "${undecorated}" CONTENT "${text}" @ONLY)
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${def}")
    set(def "${undecorated}")
  endif()
  set(${variable} "${def}" PARENT_SCOPE)
endfunction()

function(suite_link_driver_kit target)
  if(NOT HALVO_DRIVER_KIT)
    target_link_libraries(${target} PRIVATE ${SUITE_DRIVER_DLLS})
    return()
  endif()
  foreach(dll IN LISTS SUITE_DRIVER_DLLS)
    set(found "")
    foreach(name ${dll}.lib lib${dll}.dll.a lib${dll}.a)
      if(EXISTS "${HALVO_DRIVER_KIT}/${name}")
        set(found "${HALVO_DRIVER_KIT}/${name}")
        break()
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "HALVO_DRIVER_KIT=${HALVO_DRIVER_KIT} holds no import library for "
                          "${dll}.dll (${dll}.lib, lib${dll}.dll.a or lib${dll}.a)")
    endif()
    message(STATUS "${target} links ${dll}.dll through ${found}")
    target_link_libraries(${target} PRIVATE "${found}")
  endforeach()
endfunction()

# The simulated touch driver kit's libraries and their exports. No program links a driver kit:
# Pelmar and RigCapture load the driver's libraries at run time, so a vendor's kit needs no import
# libraries here, and the simulated one is built only for the tests.
#
# suite_driver_def(<dll> <variable>): the .def file of <dll>'s exports for this architecture.
include_guard(GLOBAL)

if(HALVO_DRIVER_KIT)
  message(WARNING "HALVO_DRIVER_KIT is no longer used: Pelmar.exe links no driver kit, it loads "
                  "the driver's libraries at run time from the driver's folder under Program Files")
endif()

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

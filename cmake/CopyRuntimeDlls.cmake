# cmake -DSUITE_DLLS=<list> -DSUITE_DESTINATION=<folder> -P CopyRuntimeDlls.cmake
# Copies the DLLs a Windows executable links to into its folder; an empty list is fine.
if(NOT SUITE_DESTINATION)
  message(FATAL_ERROR "CopyRuntimeDlls.cmake: SUITE_DESTINATION is not set")
endif()
foreach(dll IN LISTS SUITE_DLLS)
  file(COPY "${dll}" DESTINATION "${SUITE_DESTINATION}")
endforeach()

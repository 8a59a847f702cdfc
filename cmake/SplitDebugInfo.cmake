# cmake -DOBJCOPY=<objcopy> -DINPUT=<image> -DOUTPUT=<image> -P SplitDebugInfo.cmake
# Writes OUTPUT, a copy of INPUT without symbols or debug information, and OUTPUT.debug with
# that information. OUTPUT's debug link names OUTPUT.debug (with its checksum), so a debugger
# reads a crash of the shipped program once the .debug file is put beside it.
foreach(variable OBJCOPY INPUT OUTPUT)
  if(NOT ${variable})
    message(FATAL_ERROR "SplitDebugInfo.cmake: ${variable} is not set")
  endif()
endforeach()
get_filename_component(directory "${OUTPUT}" DIRECTORY)
get_filename_component(name "${OUTPUT}" NAME)
file(MAKE_DIRECTORY "${directory}")
execute_process(COMMAND "${OBJCOPY}" --only-keep-debug "${INPUT}" "${name}.debug"
                WORKING_DIRECTORY "${directory}" COMMAND_ERROR_IS_FATAL ANY)
# The link is added from inside the folder so that it holds the bare file name.
execute_process(COMMAND "${OBJCOPY}" --strip-all "--add-gnu-debuglink=${name}.debug" "${INPUT}"
                        "${name}"
                WORKING_DIRECTORY "${directory}" COMMAND_ERROR_IS_FATAL ANY)

# cmake -DOSSLSIGNCODE=<tool> -DIMAGE=<image> -DDESCRIPTION=<text> -DCERTIFICATE=<file>
#       [-DKEY=<file>] [-DPASSWORD_FILE=<file>] [-DTIMESTAMP_URL=<url>] -P SignImage.cmake
# Signs the Windows image IMAGE in place with Authenticode (SHA-256). CERTIFICATE is a PKCS#12
# file (.p12 or .pfx) holding the certificate and its key, or, with KEY, a PEM certificate (its
# chain after it) and KEY its PEM key. PASSWORD_FILE holds the password of the PKCS#12 file or
# of the key; TIMESTAMP_URL names an RFC 3161 time-stamping server, so the signature outlives
# the certificate. On failure IMAGE is removed, so that no unsigned image passes for a signed one.
foreach(variable OSSLSIGNCODE IMAGE DESCRIPTION CERTIFICATE)
  if(NOT ${variable})
    message(FATAL_ERROR "SignImage.cmake: ${variable} is not set")
  endif()
endforeach()

if(KEY)
  set(credentials -certs "${CERTIFICATE}" -key "${KEY}")
else()
  set(credentials -pkcs12 "${CERTIFICATE}")
endif()
if(PASSWORD_FILE)
  list(APPEND credentials -readpass "${PASSWORD_FILE}")
endif()
set(timestamp "")
if(TIMESTAMP_URL)
  set(timestamp -ts "${TIMESTAMP_URL}")
endif()

set(signed "${IMAGE}.signed")
file(REMOVE "${signed}")
execute_process(COMMAND "${OSSLSIGNCODE}" sign ${credentials} ${timestamp} -h sha256
                        -n "${DESCRIPTION}" -in "${IMAGE}" -out "${signed}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  file(REMOVE "${IMAGE}" "${signed}")
  message(FATAL_ERROR "Signing ${IMAGE} failed: ${output}")
endif()
file(RENAME "${signed}" "${IMAGE}")

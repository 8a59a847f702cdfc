# Run by CPack once it has zipped an unsigned build, so that whoever packages sees it before the
# zips' names (which end in -unsigned) close the output.
message(STATUS "NOT SIGNED: the programs in ${CPACK_ARCHIVE_DEPLOY_FILE_NAME}.zip carry no "
               "Authenticode signature. A vendor's build is configured with "
               "-DSUITE_SIGN_CERTIFICATE, or with a release preset (README.md, Signing).")

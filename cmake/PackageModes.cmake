# Run by CPack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS): every folder
# 0755 and every file readable by all, whatever the umask of the build. CMake creates the
# parents of installed files with the umask's modes, which the .deb would then carry.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(CHMOD "${path}" DIRECTORY_PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()

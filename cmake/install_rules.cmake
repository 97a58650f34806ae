# What `cmake --install` puts where (GNU layout under CMAKE_INSTALL_PREFIX):
# the programs in bin/, the plot companion, which only `trialsim-batch plot`
# starts, in libexec/trialsim/ (the tool finds it there relative to itself),
# and the licence and the user documentation in share/doc/trialsim/.
include(GNUInstallDirs)

install(TARGETS trialsim-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET trialsim)
  install(TARGETS trialsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET trialsim-batch-plot)
  install(TARGETS trialsim-batch-plot RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/trialsim)
endif()
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# CMake generated Testfile for 
# Source directory: /work/main/tests/report
# Build directory: /work/main/build/tests/report
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/build/tests/report/report_tests[1]_include.cmake")

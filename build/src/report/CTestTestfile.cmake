# CMake generated Testfile for 
# Source directory: /work/main/src/report
# Build directory: /work/main/build/src/report
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.

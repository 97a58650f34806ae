# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("src/design")
subdirs("src/report")
subdirs("src/boundaries")
subdirs("src/engine")
subdirs("src/batch")
subdirs("tests")
subdirs("bench")

# What run-demo.sh builds: a new build directory without tests and benchmarks configures
# without gtest or benchmark, and the target `programs` builds the programs and the help file
# and nothing of the tests or benchmarks (so libvterm is not needed either).
# With -DPLAIN=ON: a packager's plain build, no options at all, whose default target (`all`)
# must be the same programs and nothing of the tests or benchmarks.
# Run by ctest with -DSOURCE_DIR=... -DWORK_DIR=... -DNINJA=...
# WORK_DIR names a prefix: each run takes a directory of its own, so two ctest runs of one build
# tree at the same time do not remove each other's.
string(RANDOM LENGTH 12 suffix)
while(EXISTS "${WORK_DIR}-${suffix}")
    string(RANDOM LENGTH 12 suffix)
endwhile()
set(WORK_DIR "${WORK_DIR}-${suffix}")
if(PLAIN)
    set(options "")
    set(target "")
else()
    set(options -DZORBEL_TESTS=OFF -DZORBEL_BENCH=OFF)
    set(target programs)
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G Ninja
            -DCMAKE_MAKE_PROGRAM=${NINJA} ${options}
            -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE_RECURSE ${WORK_DIR})
    message(FATAL_ERROR "configure without the test packages failed:\n${out}")
endif()
# A dry run: the plan of the build, nothing compiled.
execute_process(COMMAND ${NINJA} -C ${WORK_DIR} -n -v ${target}
                OUTPUT_VARIABLE plan ERROR_VARIABLE errors RESULT_VARIABLE status)
file(REMOVE_RECURSE ${WORK_DIR})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "no build plan for programs:\n${errors}")
endif()
foreach(wanted "zorbel/main.cpp" "tovlin/main.cpp" "ZORBEL.HLP")
    string(FIND "${plan}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "programs does not build ${wanted}:\n${plan}")
    endif()
endforeach()
foreach(unwanted "${SOURCE_DIR}/tests/" "${SOURCE_DIR}/bench/" "gtest" "benchmark" "vterm")
    string(FIND "${plan}" "${unwanted}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "programs builds ${unwanted} too:\n${plan}")
    endif()
endforeach()

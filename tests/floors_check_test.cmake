# The floor check itself, on a small tree of its own: every kind of wrong include is named, and
# the includes that point down pass. Run by ctest with -DCHECK=floors.cmake -DWORK_DIR=...
string(RANDOM LENGTH 12 suffix)
set(tree "${WORK_DIR}-${suffix}")
file(REMOVE_RECURSE "${tree}")

# file, its include, whether the check must name it
set(cases
    "core/up.cpp|zorbel/commands.h|wrong"
    "archive/up.cpp|core/program.h|wrong"
    "fileops/beside.cpp|sysop/sysop.h|wrong"
    "bbs/screen.cpp|platform/kit/kit.h|wrong"
    "platform/dos/up.cpp|platform/kit/kit.h|wrong"
    "tovlin/up.cpp|config/settings.h|wrong"
    "core/outside.cpp|tests/support/drive_sandbox.h|wrong"
    "zorbel/down.cpp|archiving/archive_window.h|right"
    "sysop/down.cpp|bbs/bbs.h|right"
    "config/down.cpp|platform/kit/form.h|right"
    "core/own.cpp|core/program.h|right"
    "archive/own.h|archive/archive.h|right"
)
foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 source)
    list(GET fields 1 header)
    file(WRITE "${tree}/${source}" "#include <string>\n  #  include \"${header}\"  // note\n")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
file(REMOVE_RECURSE "${tree}")
if(status EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}")
endif()
foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 source)
    list(GET fields 2 expected)
    string(FIND "${out}" "${source}:" at)
    if(expected STREQUAL "wrong" AND at EQUAL -1)
        message(FATAL_ERROR "the check did not name ${source}:\n${out}")
    elseif(expected STREQUAL "right" AND NOT at EQUAL -1)
        message(FATAL_ERROR "the check named ${source}, whose include points down:\n${out}")
    endif()
endforeach()

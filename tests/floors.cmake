# Includes point down the floors: a file may include the headers of its own folder and those of
# folders on lower floors, never a higher floor's nor a neighbour's on the same floor (two
# folders of one floor that include each other are one folder, or a cycle).
# Run by ctest with -DSOURCE_DIR=...; fails with every offending include listed.
cmake_policy(VERSION 3.25)

# folder, floor, and the lower folders it may still not include (";"-separated, or "-").
set(floors
    "platform/dos 1 -"
    "platform/kit 2 -"
    # The readers, the FILES.BBS text and the area lists have no screen.
    "archive 3 platform/kit"
    "bbs 3 platform/kit"
    # Settings, and the configuration screen: a kit form over the settings alone.
    "config 3 -"
    "core 4 -"
    "archiving 5 -"
    "fileops 5 -"
    "sysop 5 -"
    "zorbel 6 -"
    # The helper programs: tovlin stands on the DOS layer alone; the archiver adapters read the
    # member lists of ARJ and RAR archives with the archive readers.
    "tovlin 2 -"
    "archivers 4 platform/kit"
    "tools 6 -"
)

set(folders "")
foreach(row IN LISTS floors)
    string(REPLACE " " ";" fields "${row}")
    list(GET fields 0 folder)
    list(GET fields 1 floor)
    list(GET fields 2 refused)
    list(APPEND folders "${folder}")
    set("floor_${folder}" "${floor}")
    if(refused STREQUAL "-")
        set("refused_${folder}" "")
    else()
        string(REPLACE "," ";" "refused_${folder}" "${refused}")
    endif()
endforeach()

# The folder of the table a path lies in (the longest that matches), or "" when none does.
function(folder_of path out)
    set(best "")
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        string(LENGTH "${best}" bestLength)
        string(FIND "${path}" "${folder}/" at)
        if(at EQUAL 0 AND length GREATER bestLength)
            set(best "${folder}")
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.cpp"
         "${SOURCE_DIR}/${folder}/*.h")
    foreach(source IN LISTS sources)
        folder_of("${source}" own)
        if(NOT own STREQUAL folder)
            continue()  # a deeper folder of the table checks it
        endif()
        file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
            if(NOT header MATCHES "/")
                continue()  # beside the file itself
            endif()
            folder_of("${header}" target)
            if(target STREQUAL own)
                continue()
            endif()
            if(target STREQUAL "")
                list(APPEND faults "${source}: ${header} is in no floor")
            elseif(NOT floor_${target} LESS floor_${own})
                list(APPEND faults
                     "${source}: ${header} (${target}, floor ${floor_${target}}) is not below ${own} (floor ${floor_${own}})")
            elseif(target IN_LIST refused_${own})
                list(APPEND faults "${source}: ${header} (${target}) is refused to ${own}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "includes that do not point down the floors:\n${text}")
endif()

# The build number: the commit count and short hash of the source tree's own git history, or
# "unknown" where there is none (a source tarball, or a tree unpacked inside another repository).
# Sets OVALITH_BUILD_NUMBER, OVALITH_COMMIT and OVALITH_GIT_STATE_FILES (the files whose change
# means a new commit is checked out, so CMake configures again and the number stays current).
set(OVALITH_BUILD_NUMBER "unknown")
set(OVALITH_COMMIT "")
set(OVALITH_GIT_STATE_FILES "")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --git-path HEAD
                            --git-path logs/HEAD
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        OUTPUT_VARIABLE git_lines RESULT_VARIABLE git_status ERROR_QUIET
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(git_status EQUAL 0)
        string(REPLACE "\n" ";" git_lines "${git_lines}")
        list(GET git_lines 0 git_top)
        file(REAL_PATH "${git_top}" git_top)
        file(REAL_PATH "${CMAKE_CURRENT_SOURCE_DIR}" source_top)
        if(git_top STREQUAL source_top)
            execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                OUTPUT_VARIABLE count RESULT_VARIABLE count_status ERROR_QUIET
                OUTPUT_STRIP_TRAILING_WHITESPACE)
            execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD
                WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                OUTPUT_VARIABLE hash RESULT_VARIABLE hash_status ERROR_QUIET
                OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(count_status EQUAL 0 AND hash_status EQUAL 0 AND count MATCHES "^[0-9]+$")
                set(OVALITH_BUILD_NUMBER "${count}")
                set(OVALITH_COMMIT "${hash}")
            endif()
            foreach(relative IN ITEMS 1 2)
                list(GET git_lines ${relative} state_file)
                if(NOT IS_ABSOLUTE "${state_file}")
                    set(state_file "${CMAKE_CURRENT_SOURCE_DIR}/${state_file}")
                endif()
                if(EXISTS "${state_file}")
                    list(APPEND OVALITH_GIT_STATE_FILES "${state_file}")
                endif()
            endforeach()
        endif()
    endif()
endif()

# Writes the default club files of an installation into DIR with TOOL, leaving existing ones
# alone: beside a built executable they are the player's club.
file(MAKE_DIRECTORY ${DIR})
foreach(name Zorvan2.clb Zorvan2.net)
    if(NOT EXISTS ${DIR}/${name})
        execute_process(COMMAND ${TOOL} club new ${DIR}/${name} RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "could not write ${DIR}/${name}")
        endif()
    endif()
endforeach()

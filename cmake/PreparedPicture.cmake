# A picture decoded and scaled at build time, at the size the window first shows it.
#
# Include this file and call
#   ostrafel_prepare_picture(<target> <PNG file> <width> <height> <function name> <header>)
# to add a generated source to <target> that defines
#   TPreparedPicture <function name>()
# (PreparedPicture.h), made again whenever the PNG file or the picture code changes.
# The preparer is built for the build machine from pixels/prepare, with the
# program's own decoding and scaling, which use integers only: the pixels are
# the ones the program would compute.
include(ExternalProject)

function(ostrafel_prepare_picture target input width height function header)
    set(tool_dir ${CMAKE_BINARY_DIR}/prepare-picture)
    set(tool ${tool_dir}/prepare-picture)
    if(NOT TARGET prepare-picture-tool)
        ExternalProject_Add(prepare-picture-tool
            SOURCE_DIR ${PROJECT_SOURCE_DIR}/pixels/prepare
            BINARY_DIR ${tool_dir}
            # The build machine's own compiler, not the cross compiler.
            CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=
            INSTALL_COMMAND ""
            BUILD_ALWAYS ON
            BUILD_BYPRODUCTS ${tool})
    endif()
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${tool} ${input} ${width} ${height} ${output} ${function} ${header}
        DEPENDS ${input} ${tool} prepare-picture-tool
        COMMENT "Preparing ${input} at ${width} x ${height}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()

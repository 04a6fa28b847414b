# Compiles the word tables (words.tsv, calendar_words.tsv) into the storage library.
# Included from storage/CMakeLists.txt after zorvan_storage is defined.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(zorvan_words_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(zorvan_words_outputs
    ${zorvan_words_dir}/storage/word_table.h
    ${zorvan_words_dir}/storage/word_table.cpp)
add_custom_command(
    OUTPUT ${zorvan_words_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zorvan_words_dir}/storage
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/resources/gen_words.py
            ${PROJECT_SOURCE_DIR}/resources/words.tsv
            ${PROJECT_SOURCE_DIR}/resources/calendar_words.tsv
            ${zorvan_words_outputs}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/gen_words.py
            ${PROJECT_SOURCE_DIR}/resources/words.tsv
            ${PROJECT_SOURCE_DIR}/resources/calendar_words.tsv
    COMMENT "Compiling the word tables"
    VERBATIM)

target_sources(zorvan_storage PRIVATE
    ${PROJECT_SOURCE_DIR}/storage/words.cpp
    ${PROJECT_SOURCE_DIR}/storage/calendar_words.cpp
    ${zorvan_words_outputs})
target_include_directories(zorvan_storage PUBLIC ${zorvan_words_dir})

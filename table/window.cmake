add_library(zorvan_layout STATIC
    table_layout.cpp
    sprite_path.cpp
    link_width.cpp
)
target_include_directories(zorvan_layout PUBLIC ${PROJECT_SOURCE_DIR})

add_library(zorvan_window STATIC
    form1.cpp
    form1_paint.cpp
    form_zorvan.cpp
    notice.cpp
    paint_util.cpp
    sprite.cpp
    window_support.cpp
)
target_link_libraries(zorvan_window PUBLIC zorvan_layout zorvan_table zorvan_game zorvan_storage
    $<TARGET_NAME_IF_EXISTS:zorvan_computer>)

add_executable(zorvan-duo main.cpp)
if(ZORVAN_SANITIZE)
    target_sources(zorvan-duo PRIVATE lsan_suppressions.cpp)
endif()
target_link_libraries(zorvan-duo PRIVATE zorvan_window)

# The program as a whole: intro, menu, options, the Welcome dialog, the top ten and the
# start-up and shut-down around the main window.
add_library(zorvan_menu STATIC
    app_lifecycle.cpp
    form_options.cpp
    form_password.cpp
    form_top_ten.cpp
    intro_screen.cpp
    menu_screen.cpp
    wall_clock.cpp
)
target_link_libraries(zorvan_menu PUBLIC zorvan_window zorvan_table zorvan_storage)
target_link_libraries(zorvan-duo PRIVATE zorvan_menu)
# The program needs valid club files beside it.
if(TARGET zorvan_club_files)
    add_dependencies(zorvan-duo zorvan_club_files)
endif()

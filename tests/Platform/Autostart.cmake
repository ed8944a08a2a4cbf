# Starting at login: the XDG autostart entry in a temporary configuration folder, checked with
# desktop-file-validate, and the General tab's switch over it.
veltora_add_test(tst_Autostart LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Autostart.cpp)

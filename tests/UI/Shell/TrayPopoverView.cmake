# The tray popover's view through the real delegate and status item, offscreen.
veltora_add_test(tst_TrayPopoverView LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TrayPopoverView.cpp ${CMAKE_CURRENT_LIST_DIR}/QuietDelegateServices.h)
# The popover on the session's X server, opened by a click on the icon in trayer.
veltora_add_test(tst_PopoverX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PopoverX11.cpp ${CMAKE_CURRENT_LIST_DIR}/QuietDelegateServices.h TIMEOUT 90)

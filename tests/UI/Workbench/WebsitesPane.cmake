# The Websites pane offscreen with temporary preferences, the real site rule store and page watcher.
veltora_add_test(tst_WebsitesPane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_WebsitesPane.cpp)

veltora_add_test(tst_SiteRules LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SiteRules.cpp)

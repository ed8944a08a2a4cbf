# The community-edition import over temporary XDG folders holding the community edition's
# preferences file and data folder.
veltora_add_test(tst_CommunityImport LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CommunityImport.cpp)

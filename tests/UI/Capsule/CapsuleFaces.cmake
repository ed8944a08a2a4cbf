veltora_add_test(tst_CapsuleFaces LABEL unit SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_CapsuleFaces.cpp ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h)
# Draws the pet's pictures (resources/pet); built on demand only.
add_executable(draw-pet-artwork EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/draw-pet-artwork.cpp)
target_link_libraries(draw-pet-artwork PRIVATE Qt6::Gui)
veltora_add_test(tst_CapsuleFacesX11 LABEL integration SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_CapsuleFacesX11.cpp ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h)
veltora_add_test(tst_PetSpeech LABEL unit SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_PetSpeech.cpp ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h)

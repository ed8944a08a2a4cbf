veltora_add_test(tst_CapsuleGeometry LABEL unit SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_CapsuleGeometry.cpp ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h)
veltora_add_test(tst_CapsuleController LABEL unit SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_CapsuleController.cpp ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h)
veltora_add_test(tst_PetBehaviour LABEL unit SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_PetBehaviour.cpp ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h)
veltora_add_test(tst_CapsuleX11 LABEL integration SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_CapsuleX11.cpp ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h)
veltora_add_test(tst_CapsuleWorkbenchX11 LABEL integration SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_CapsuleWorkbenchX11.cpp ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h)

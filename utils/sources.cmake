# Helpers that need no window go into the core; those that place or measure windows into the UI.
list(APPEND ZELTAN_CORE_SOURCES ${ZELTAN_FOLDER}/modUtils.cpp)
list(APPEND ZELTAN_UI_SOURCES ${ZELTAN_FOLDER}/modUtilsForms.cpp ${ZELTAN_FOLDER}/modFunction.cpp)

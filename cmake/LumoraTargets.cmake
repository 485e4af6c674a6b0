# lumora_library(NAME DIR [DEPS ...]): a static library of every .cpp in DIR.
function(lumora_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  lumora_enable_qt_tools(${name} ${ARGN})
endfunction()

# Qt's code generators only for targets that use Qt.
function(lumora_enable_qt_tools name)
  if("Qt6::Widgets" IN_LIST ARGN OR "Qt6::Test" IN_LIST ARGN)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
endfunction()

# lumora_test(NAME DIR [DEPS ...]): one GoogleTest program of every .cpp in DIR.
function(lumora_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  lumora_enable_qt_tools(${name} ${ARGN})
  target_compile_definitions(${name} PRIVATE
    LUMORA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    LUMORA_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# Two precompiled headers serve every target: one for code without windows and one for code with them.
function(pelorin_precompiled_header name library)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${library} QCoro6::Coro)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

set(model_headers ${CMAKE_CURRENT_LIST_DIR}/standard_algorithms.h
    <chrono> <cmath> <functional> <memory> <mutex> <optional> <stop_token> <vector>
    <QCoroTask> <QDateTime> <QDir> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QProperty> <QSet> <QTimer>
    <QUrl> <QUuid>)
pelorin_precompiled_header(headers_models Qt6::Core ${model_headers})
pelorin_precompiled_header(headers_views Qt6::Widgets ${model_headers}
    <QAbstractButton> <QApplication> <QLayout> <QMenu> <QPainter> <QPainterPath> <QWidget> <QtEvents>)

# pelorin_library(NAME FOLDER models|views LIBRARY...) makes a static library of the sources of one folder.
function(pelorin_library name folder kind)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARGN})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_precompile_headers(${name} REUSE_FROM headers_${kind})
endfunction()

# pelorin_program(NAME SOURCE OUTPUT_FOLDER LIBRARY...)
function(pelorin_program name source folder)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} REUSE_FROM headers_views)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
endfunction()

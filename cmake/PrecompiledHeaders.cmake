# Precompiled Qt headers, shared by the whole build. Reading Qt's headers is most of the time of compiling a
# source file of ours, and every library, program and test reads the same ones: each header below is
# compiled once per build, and every target is compiled with the one of the largest Qt module it links,
# with Qt Test's headers as well for a target that links Qt Test (a target linking no Qt, or with compile
# options of its own, reads its headers as usual).
#
# A precompiled header is used only where the compiler's flags and every macro it tests are as they were
# when it was made (g++ fails the build where one does not fit: -Winvalid-pch, an error here). Qt Test's
# headers test the modules a program links (QT_GUI_LIB, QT_WIDGETS_LIB), hence one header per module, and
# the folder of the test's sources (QT_TESTCASE_SOURCEDIR, for QFINDTESTDATA), which the tests do not use:
# they find their data through VEDOMIR_TESTDATA.
set(VEDOMIR_PCH_LEVELS Core Gui Widgets)
set(VEDOMIR_PCH_Core
  <algorithm> <functional> <map> <memory> <optional> <set> <string> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QObject> <QPointer> <QProcess> <QRegularExpression> <QSet> <QString> <QStringList> <QTemporaryDir>
  <QTextStream> <QThread> <QTimer> <QVariant>)
set(VEDOMIR_PCH_Gui ${VEDOMIR_PCH_Core}
  <QColor> <QFont> <QFontMetricsF> <QGuiApplication> <QImage> <QPainter> <QPdfWriter> <QTextCursor>
  <QTextDocument>)
set(VEDOMIR_PCH_Widgets ${VEDOMIR_PCH_Gui}
  <QAction> <QApplication> <QComboBox> <QDialog> <QHeaderView> <QLabel> <QLineEdit> <QMainWindow>
  <QMessageBox> <QPushButton> <QTableView> <QToolBar> <QWidget>)
set(VEDOMIR_PCH_TEST <QSignalSpy> <QTest>)

# The targets whose headers and macros a target compiles with: the ones it links, and the ones they pass on
# in turn (Qt6::PrintSupport passes on Qt6::Widgets; what a static library links privately is passed on
# for the link alone, $<LINK_ONLY:...>, and left out).
function(vedomir_linked_targets target out)
  set(seen ${${out}})
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT "${ARGN}" STREQUAL "interface")
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links interface)
    if(TARGET "${link}" AND NOT "${link}" IN_LIST seen)
      list(APPEND seen "${link}")
      vedomir_linked_targets("${link}" seen interface)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The targets defined in a folder and in the folders below it.
function(vedomir_folder_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vedomir_folder_targets(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the build its precompiled header (call once, after every target is defined).
function(vedomir_share_precompiled_headers)
  set(source ${PROJECT_BINARY_DIR}/vedomir_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled only for its precompiled header.\n")
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
  foreach(level IN LISTS VEDOMIR_PCH_LEVELS)
    add_library(vedomir_pch_${level} OBJECT ${source})
    target_link_libraries(vedomir_pch_${level} PRIVATE Qt6::${level})
    target_precompile_headers(vedomir_pch_${level} PRIVATE ${VEDOMIR_PCH_${level}})
    add_library(vedomir_pch_${level}_Test OBJECT ${source})
    target_link_libraries(vedomir_pch_${level}_Test PRIVATE Qt6::${level} Qt6::Test)
    target_precompile_headers(vedomir_pch_${level}_Test PRIVATE ${VEDOMIR_PCH_${level}} ${VEDOMIR_PCH_TEST})
  endforeach()
  get_property(common DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
  vedomir_folder_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(options ${target} COMPILE_OPTIONS)
    # A Windows program with windows only (WIN32_EXECUTABLE) starts at Qt's entry point, which changes
    # Qt's headers for it (QT_NEEDS_QMAIN).
    get_target_property(windowed ${target} WIN32_EXECUTABLE)
    if(target MATCHES "^vedomir_pch_" OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$"
       OR NOT "${options}" STREQUAL "${common}" OR windowed)
      continue()
    endif()
    set(linked "")
    vedomir_linked_targets(${target} linked)
    set(chosen "")
    foreach(level IN LISTS VEDOMIR_PCH_LEVELS)
      if(Qt6::${level} IN_LIST linked)
        set(chosen vedomir_pch_${level})
      endif()
    endforeach()
    if(chosen AND Qt6::Test IN_LIST linked)
      set(chosen ${chosen}_Test)
    endif()
    if(chosen)
      target_precompile_headers(${target} REUSE_FROM ${chosen})
    endif()
  endforeach()
endfunction()

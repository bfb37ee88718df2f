# Precompiled Qt headers, shared by the whole build. Reading Qt's headers is most of the time of compiling a
# source file of ours, and every library, program and test reads the same ones: each of the three headers
# below is compiled once per build, and every target of the build is compiled with the one of the largest
# Qt module it links (a target linking no Qt, or with compile options of its own, reads its headers as
# usual).
#
# A precompiled header is used only where the compiler's flags and every macro it tests are as they were
# when it was made: the headers hold no QtTest header, whose macros (QT_TESTCASE_SOURCEDIR, QT_GUI_LIB)
# differ from test to test, and g++ fails the build (-Winvalid-pch, an error here) rather than quietly
# reading the headers again where one does not fit.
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

# The targets a target links, and the ones they link in turn (Qt6::PrintSupport brings Qt6::Widgets).
function(vedomir_linked_targets target out)
  set(seen ${${out}})
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(TARGET "${link}" AND NOT "${link}" IN_LIST seen)
      list(APPEND seen "${link}")
      vedomir_linked_targets("${link}" seen)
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
  foreach(level IN LISTS VEDOMIR_PCH_LEVELS)
    add_library(vedomir_pch_${level} OBJECT ${source})
    target_link_libraries(vedomir_pch_${level} PRIVATE Qt6::${level})
    target_precompile_headers(vedomir_pch_${level} PRIVATE ${VEDOMIR_PCH_${level}})
  endforeach()
  get_property(common DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
  vedomir_folder_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(target MATCHES "^vedomir_pch_" OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$"
       OR NOT "${options}" STREQUAL "${common}")
      continue()
    endif()
    set(linked "")
    vedomir_linked_targets(${target} linked)
    set(chosen "")
    foreach(level IN LISTS VEDOMIR_PCH_LEVELS)
      if(Qt6::${level} IN_LIST linked)
        set(chosen ${level})
      endif()
    endforeach()
    if(chosen)
      target_precompile_headers(${target} REUSE_FROM vedomir_pch_${chosen})
    endif()
  endforeach()
endfunction()

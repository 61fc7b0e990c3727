# Shared build helpers: warnings, area libraries, tests and benchmarks.

function(zavlin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# zavlin_library(NAME SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose headers are found from the src/ root ("platform/db/connection.h").
function(zavlin_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  # A library whose files are all headers so far is an interface library with the same name.
  if(NOT A_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_LIBS} ${A_PRIVATE_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  zavlin_warnings(${name})
endfunction()

# zavlin_test(NAME SOURCES ... LIBS ... [GUI])
# One GoogleTest program; every test case becomes a CTest test. GUI programs get a QApplication
# (offscreen), the others a QCoreApplication.
function(zavlin_test name)
  if(NOT ZAVLIN_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  if(A_GUI)
    target_link_libraries(${name} PRIVATE test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} test_support GTest::gtest)
  zavlin_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# zavlin_bench(NAME SOURCES ... LIBS ...)
function(zavlin_bench name)
  if(NOT ZAVLIN_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} bench_support)
  zavlin_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  # The test command runs every benchmark at a small size (ZAVLIN_BENCH_SMALL), so that a
  # benchmark that no longer runs fails the tests; its figures are not judged there.
  if(ZAVLIN_TESTS)
    add_test(NAME bench.${name} COMMAND ${name})
    set_tests_properties(bench.${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZAVLIN_BENCH_SMALL=1" TIMEOUT 300 LABELS bench)
  endif()
endfunction()

# Adds every listed subfolder that has a CMakeLists.txt, so that areas can be added one by one.
function(zavlin_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# The libraries of the lower layers and every area's `_core` must never pull in Qt Widgets, so
# that rules, stores and the report engine's model stay usable without a window. Walks the link
# closure of each such target at configure time and stops the configure when Widgets is in it.
# The targets `item` links directly (its interface links too), generator expressions such as
# $<LINK_ONLY:X> around a plain target name unwrapped.
function(_zavlin_direct_links item out_var)
  get_target_property(type ${item} TYPE)
  set(deps "")
  get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND deps ${iface})
  endif()
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${item} LINK_LIBRARIES)
    if(direct)
      list(APPEND deps ${direct})
    endif()
  endif()
  set(out "")
  foreach(dep ${deps})
    string(REGEX REPLACE "^\\$<LINK_ONLY:([^>]+)>$" "\\1" dep "${dep}")
    if(TARGET ${dep})
      list(APPEND out ${dep})
    endif()
  endforeach()
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

function(_zavlin_link_closure target out_var)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
    endif()
    _zavlin_direct_links(${item} deps)
    list(APPEND queue ${deps})
  endwhile()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# Libraries allowed to reach Qt Widgets although their names say core (none today).
set(ZAVLIN_WIDGETS_ALLOWED "")

# Every target made in the folders below `root`.
function(_zavlin_targets_below root out_var)
  get_property(dirs DIRECTORY ${root} PROPERTY SUBDIRECTORIES)
  set(all_targets "")
  set(pending ${dirs})
  while(pending)
    list(POP_FRONT pending d)
    get_property(t DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND all_targets ${t})
    get_property(sub DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${sub})
  endwhile()
  set(${out_var} ${all_targets} PARENT_SCOPE)
endfunction()

function(zavlin_check_core_layers)
  _zavlin_targets_below(${PROJECT_SOURCE_DIR} all_targets)
  set(failures "")
  foreach(t ${all_targets})
    if(t MATCHES "^(test|bench)_")
      continue()
    endif()
    if(t IN_LIST ZAVLIN_WIDGETS_ALLOWED)
      continue()
    endif()
    if(t MATCHES "_core$" OR t MATCHES "^platform_(db|io|report|core)$")
      _zavlin_link_closure(${t} closure)
      if("Qt6::Widgets" IN_LIST closure OR "Qt::Widgets" IN_LIST closure)
        list(APPEND failures ${t})
      endif()
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "These libraries must not link Qt Widgets, directly or through another library: ${failures}")
  endif()
endfunction()

# One area's screens never link another area's screens: what an area opens of another goes through
# the screen registry or an interface that the program wires at start. An area is the first folder
# under src/ (sales/services belongs to sales); the shared frames (library, documents, platform)
# are no area, and neither are the libraries every area's screens share (ZAVLIN_SHARED_LIBS: the
# report frame, the reports' filters, periods, rights and lists, and the built-in printed
# layouts). Walks the direct links of every `_ui` library at configure time and stops the
# configure on a link to another area's `_ui`.
set(ZAVLIN_SHARED_LIBS reports_frame_ui reports_base_core printing_layouts)
# The links still to be broken, each with what it carries. The list only shrinks: a link is
# removed once what it carries moves behind the registry, an interface or a shared frame.
set(ZAVLIN_UI_LINKS_ALLOWED
  # The sales account lists print through the reports' profit printing.
  "accounting_ui>reports_ui"
  # The purchase return's print reads the invoice print queries.
  "purchase_ui>printing_ui"
  # The purchase request shows its pictures on the service documents' picture tab.
  "purchase_ui>services_ui"
  # Shared with the sales screens: line lists, finalise dialogs, pro-forma exchange screens, the
  # cash dialog, the serial sheet and the reply panel.
  "purchase_ui>sales_ui"
  # Shared with the goods request: its search and approval panels and its line look-ups.
  "purchase_ui>stock_ui"
  # The number boxes of the item master.
  "purchase_ui>masterdata_ui"
  # The treasury voucher screen is built on the voucher generation screen.
  "treasury_statements_ui>accounting_ui")

function(_zavlin_area_of target out_var)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${dir})
  string(REGEX REPLACE "/.*$" "" area "${rel}")
  # A library's compiled-in resources (qt_add_resources) belong to the library.
  string(REGEX REPLACE "_resources_[0-9]+$" "" owner "${target}")
  if(area MATCHES "^(library|documents|platform|app)$" OR rel MATCHES "^\\.\\." OR owner IN_LIST ZAVLIN_SHARED_LIBS)
    set(area "")
  endif()
  set(${out_var} "${area}" PARENT_SCOPE)
endfunction()

function(zavlin_check_ui_links)
  _zavlin_targets_below(${PROJECT_SOURCE_DIR}/src all_targets)
  set(failures "")
  foreach(t ${all_targets})
    if(NOT t MATCHES "_ui$")
      continue()
    endif()
    _zavlin_area_of(${t} area)
    if(area STREQUAL "")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    set(deps "")
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${t} LINK_LIBRARIES)
    endif()
    if(NOT deps)
      continue()
    endif()
    foreach(dep ${deps})
      if(NOT TARGET ${dep} OR NOT dep MATCHES "_ui$")
        continue()
      endif()
      _zavlin_area_of(${dep} dep_area)
      if(dep_area STREQUAL "" OR dep_area STREQUAL area OR "${t}>${dep}" IN_LIST ZAVLIN_UI_LINKS_ALLOWED)
        continue()
      endif()
      list(APPEND failures "${t} -> ${dep}")
    endforeach()
  endforeach()
  if(failures)
    message(FATAL_ERROR "An area's screens must not link another area's screens (open them through the "
                        "screen registry or an interface the program wires): ${failures}")
  endif()
endfunction()

# No two areas depend on each other, directly or around a longer loop: an area's libraries link
# lower areas only, and what a lower area needs of a higher one comes through an interface the
# program wires (a registered screen, a hook). A link through a shared library counts as a link
# to the areas that library reaches. A link still to be broken would be listed here as
# "area>area", with what it carries; the list is empty and only shrinks.
set(ZAVLIN_AREA_LINKS_ALLOWED "")

# The areas `target` links, directly or through libraries of no area; appended to `out_var` as
# "area|target".
function(_zavlin_areas_reached target out_var)
  set(found "")
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    _zavlin_direct_links(${item} deps)
    foreach(dep ${deps})
      if(dep IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${dep})
      get_target_property(imported ${dep} IMPORTED)
      if(imported)
        continue()
      endif()
      _zavlin_area_of(${dep} dep_area)
      if(dep_area STREQUAL "")
        list(APPEND queue ${dep})
      else()
        list(APPEND found "${dep_area}|${dep}")
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

function(zavlin_check_area_cycles)
  _zavlin_targets_below(${PROJECT_SOURCE_DIR}/src all_targets)
  set(areas "")
  foreach(t ${all_targets})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    _zavlin_area_of(${t} area)
    if(area STREQUAL "")
      continue()
    endif()
    list(APPEND areas ${area})
    _zavlin_areas_reached(${t} reached)
    foreach(r ${reached})
      string(REPLACE "|" ";" r "${r}")
      list(GET r 0 to)
      list(GET r 1 via)
      if(to STREQUAL area OR "${area}>${to}" IN_LIST ZAVLIN_AREA_LINKS_ALLOWED)
        continue()
      endif()
      list(APPEND _to_${area} ${to})
      list(APPEND _via_${area}_${to} "${t} -> ${via}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES areas)
  # Peels off the areas that link no area left or that no area left links; those that remain
  # lie on a loop.
  set(left ${areas})
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    set(linked "")
    foreach(a ${left})
      foreach(to ${_to_${a}})
        if(to IN_LIST left)
          list(APPEND linked ${to})
        endif()
      endforeach()
    endforeach()
    set(next "")
    foreach(a ${left})
      set(open FALSE)
      foreach(to ${_to_${a}})
        if(to IN_LIST left)
          set(open TRUE)
          break()
        endif()
      endforeach()
      if(open AND a IN_LIST linked)
        list(APPEND next ${a})
      else()
        set(changed TRUE)
      endif()
    endforeach()
    set(left ${next})
  endwhile()
  if(left)
    set(links "")
    foreach(a ${left})
      set(tos ${_to_${a}})
      list(REMOVE_DUPLICATES tos)
      foreach(to ${tos})
        if(to IN_LIST left)
          list(JOIN _via_${a}_${to} ", " via)
          list(APPEND links "${a} > ${to} (${via})")
        endif()
      endforeach()
    endforeach()
    string(REPLACE ";" "\n  " links "${links}")
    message(FATAL_ERROR "Areas must not depend on each other around a loop; these links close one "
                        "(move the code to the area it belongs to, or behind an interface the "
                        "program wires):\n  ${links}")
  endif()
endfunction()

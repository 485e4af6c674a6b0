# The interface's translations. The Japanese texts in the sources are the
# source texts; translations/lumora_en.ts holds their English translations.
# lrelease compiles it at build time and lumora_app embeds the result as
# :/i18n/lumora_en.qm.
#
#   cmake --build BUILD --target update_translations
#
# refreshes the .ts from the sources: new texts come in unfinished, texts
# that are gone are dropped. The test "translations" runs the same lupdate.
set(LUMORA_TS_FILE ${CMAKE_SOURCE_DIR}/translations/lumora_en.ts)
# The folders with texts the interface shows, relative to the source root.
set(LUMORA_LUPDATE_SOURCES src/app src/canvas src/colorctrls src/document src/librarypane src/pointpane)
# The document marks its texts with DocText (document/DocText.h).
set(LUMORA_LUPDATE_OPTIONS -tr-function-alias QT_TR_NOOP+=DocText)

add_custom_target(update_translations
  COMMAND Qt6::lupdate ${LUMORA_LUPDATE_OPTIONS} -locations none -no-obsolete
          ${LUMORA_LUPDATE_SOURCES} -ts ${LUMORA_TS_FILE}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  VERBATIM)

# lumora_embed_translations(TARGET): the compiled catalogue as a resource of TARGET.
function(lumora_embed_translations target)
  qt_add_lrelease(${target} TS_FILES ${LUMORA_TS_FILE} QM_FILES_OUTPUT_VARIABLE qm_files)
  qt_add_resources(${target} lumora_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${qm_files})
endfunction()

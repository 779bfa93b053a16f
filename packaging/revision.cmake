# Remplit les modèles qui portent la version et la date de révision.
#
#   cmake -DSOURCE=<sources> -DVERSION=<x.y.z> -DDESTINATION=<dossier>
#         -DMODELES=<a.in;b.in> [-DCOMPRESSER=<a;b>] -P revision.cmake
#
# Chaque modèle X.in devient DESTINATION/X (réécrit seulement quand il change) ;
# les fichiers de COMPRESSER (noms sans .in) sont aussi rangés en X.gz, comme
# Debian les veut (gzip -9n : ni nom ni date dans l'en-tête).
#
# La date : SOURCE_DATE_EPOCH quand elle est donnée (construction
# reproductible), sinon celle du dernier commit, sinon (sources sans git) le
# jour de la construction.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE} log -1 --format=%ct
                    RESULT_VARIABLE _git_code OUTPUT_VARIABLE _epoque
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_git_code EQUAL 0 AND _epoque MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${_epoque})
    endif()
  endif()
endif()

# string(TIMESTAMP) prend SOURCE_DATE_EPOCH quand elle existe.
set(TESSERA_VERSION ${VERSION})
string(TIMESTAMP TESSERA_REVISION "%d/%m/%Y" UTC)
string(TIMESTAMP TESSERA_REVISION_ISO "%Y-%m-%d" UTC)
string(TIMESTAMP TESSERA_REVISION_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)

foreach(_modele IN LISTS MODELES)
  get_filename_component(_nom ${_modele} NAME)
  string(REGEX REPLACE "\\.in$" "" _nom ${_nom})
  configure_file(${_modele} ${DESTINATION}/${_nom} @ONLY)
endforeach()

foreach(_nom IN LISTS COMPRESSER)
  set(_fichier ${DESTINATION}/${_nom})
  if(NOT EXISTS ${_fichier}.gz OR ${_fichier} IS_NEWER_THAN ${_fichier}.gz)
    execute_process(COMMAND gzip -9nc ${_fichier} OUTPUT_FILE ${_fichier}.gz RESULT_VARIABLE _gzip)
    if(NOT _gzip EQUAL 0)
      file(REMOVE ${_fichier}.gz)
      message(FATAL_ERROR "gzip n'a pas pu compresser ${_fichier}")
    endif()
  endif()
endforeach()

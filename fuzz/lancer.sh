#!/usr/bin/env bash
# Lance les cibles de fuzzing (construites dans BUILD/bin), deux à la fois.
#
# Recherche (make fuzz) : chaque cible cherche pendant SECONDES secondes sur
# son corpus de travail (BUILD/corpus/<cible>, complété par les graines de
# fuzz/corpus/<cible> et les trouvailles passées), qui grandit d'un lancement
# à l'autre. Le résultat dépend de la chance : c'est l'outil du développeur.
#
# Intégration continue (--ci, make fuzz-ci) : la même réponse à chaque fois
# pour le même commit. Chaque cible rejoue d'abord ses graines et ses
# trouvailles passées (régression), puis fait un nombre fixe d'exécutions avec
# une graine fixe, sur un corpus neuf fait des seules graines.
#
# Trouvailles passées d'une cible : les fichiers de tests/fixtures/fuzz/ dont
# le nom commence par le préfixe de la cible (global_, eleve_, liste_,
# referentiel_, reglages_, dates_, gep_, siecle_zip_, siecle_xml_) ; chacune
# est aussi l'entrée d'un test ordinaire.
#
# Les trouvailles vont dans BUILD/trouvailles/<cible>/, les journaux dans
# BUILD/journaux/. Sort en échec si une cible a trouvé un plantage, une fuite,
# un dépassement de temps ou une propriété violée, et dit laquelle et comment
# la reproduire.
#
# Usage : fuzz/lancer.sh BUILD SECONDES [CIBLE...]
#         fuzz/lancer.sh --ci BUILD [CIBLE...]
set -uo pipefail

racine=$(cd "$(dirname "$0")/.." && pwd)
mode=recherche
if [ "${1:-}" = --ci ]; then
  mode=ci
  shift
fi
build=$(cd "${1:?dossier de construction}" && pwd)
shift
if [ $mode = recherche ]; then
  secondes=${1:?durée par cible, en secondes}
  shift
fi
cibles=("$@")
if [ ${#cibles[@]} -eq 0 ]; then
  cibles=(fichier_global fichier_eleve liste_classe referentiel reglages dates
          import_gep import_siecle_zip import_siecle_xml fusion eclatement)
fi
paralleles=${FUZZ_PARALLELES:-2}

# Longueur maximale d'une entrée, selon ce que le lecteur reçoit en vrai.
declare -A longueur=(
  [fichier_global]=65536 [fichier_eleve]=16384 [liste_classe]=65536
  [referentiel]=16384 [reglages]=4096 [dates]=4096
  [import_gep]=16384 [import_siecle_zip]=16384 [import_siecle_xml]=32768
  [fusion]=16384 [eclatement]=65536
)
# Préfixe des trouvailles de la cible dans tests/fixtures/fuzz/.
declare -A prefixe=(
  [fichier_global]=global_ [fichier_eleve]=eleve_ [liste_classe]=liste_
  [referentiel]=referentiel_ [reglages]=reglages_ [dates]=dates_
  [import_gep]=gep_ [import_siecle_zip]=siecle_zip_ [import_siecle_xml]=siecle_xml_
  [fusion]=fusion_ [eclatement]=eclatement_
)
# Intégration continue : graine et nombre d'exécutions fixes, choisis pour
# une demi-minute à une minute par cible sur deux cœurs.
GRAINE=${FUZZ_GRAINE:-20261213}
declare -A executions_ci=(
  [fichier_global]=60000 [fichier_eleve]=100000 [liste_classe]=100000
  [referentiel]=100000 [reglages]=25000 [dates]=200000
  [import_gep]=100000 [import_siecle_zip]=100000 [import_siecle_xml]=100000
  [fusion]=15000 [eclatement]=12000
)

symboliseur=$(command -v llvm-symbolizer || true)
export ASAN_OPTIONS="detect_leaks=1:symbolize=1${symboliseur:+:external_symbolizer_path=$symboliseur}"
# Tables de hachage de Qt sans graine aléatoire : la même entrée suit le même chemin.
export QT_HASH_SEED=0
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${symboliseur:+:external_symbolizer_path=$symboliseur}"
# Dossiers privés des cibles : tous dans un dossier effacé à la fin, même
# quand une cible s'arrête sur une trouvaille sans faire son ménage.
base_tmp=/dev/shm
[ -w "$base_tmp" ] || base_tmp=${TMPDIR:-/tmp}
TESSERA_FUZZ_TMP=$(mktemp -d "$base_tmp/tessera-fuzz.XXXXXX")
export TESSERA_FUZZ_TMP
trap 'rm -rf "$TESSERA_FUZZ_TMP"' EXIT

mkdir -p "$build/journaux"
rm -f "$build"/journaux/*.etape

# Copie dans DOSSIER les graines et les trouvailles passées de la cible.
copier_graines() {
  local cible=$1 dossier=$2
  cp -n "$racine/fuzz/corpus/$cible/"* "$dossier/" 2>/dev/null
  cp -n "$racine/tests/fixtures/fuzz/${prefixe[$cible]}"* "$dossier/" 2>/dev/null
  return 0
}

lancer() {
  local cible=$1
  local trouvailles=$build/trouvailles/$cible
  local dico=$racine/fuzz/dictionnaires/$cible.dict
  local journal=$build/journaux/$cible.log
  rm -rf "$trouvailles"
  mkdir -p "$trouvailles"
  local options=(
    -timeout=10 -rss_limit_mb=2048
    -max_len="${longueur[$cible]:-65536}" -print_final_stats=1
    -artifact_prefix="$trouvailles/"
  )
  [ -f "$dico" ] && options+=(-dict="$dico")
  if [ $mode = recherche ]; then
    local corpus=$build/corpus/$cible
    mkdir -p "$corpus"
    copier_graines "$cible" "$corpus"
    "$build/bin/fuzz_$cible" "${options[@]}" -max_total_time="$secondes" "$corpus" >"$journal" 2>&1
    echo $? >"$build/journaux/$cible.code"
    return
  fi
  # Intégration continue : régression, puis recherche reproductible. Rien qui
  # dépende de l'heure ou des adresses : ni relecture périodique du corpus
  # (-reload=0), ni mutations tirées des comparaisons observées (-use_cmp=0,
  # -use_memmem=0 : elles voient aussi des adresses), ni adresses au hasard
  # (setarch -R).
  local corpus=$TESSERA_FUZZ_TMP/corpus-$cible
  mkdir -p "$corpus"
  copier_graines "$cible" "$corpus"
  setarch "$(uname -m)" -R "$build/bin/fuzz_$cible" "${options[@]}" -runs=0 "$corpus" >"$journal" 2>&1
  local code=$?
  if [ $code = 0 ]; then
    setarch "$(uname -m)" -R "$build/bin/fuzz_$cible" "${options[@]}" -seed="$GRAINE" -runs="${executions_ci[$cible]}" \
      -reload=0 -use_cmp=0 -use_memmem=0 \
      "$corpus" >>"$journal" 2>&1
    code=$?
  else
    echo regression >"$build/journaux/$cible.etape"
  fi
  echo $code >"$build/journaux/$cible.code"
}

debut=$(date +%s)
for cible in "${cibles[@]}"; do
  if [ ! -x "$build/bin/fuzz_$cible" ]; then
    echo "Cible introuvable : $build/bin/fuzz_$cible" >&2
    exit 2
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$paralleles" ]; do
    wait -n
  done
  if [ $mode = recherche ]; then
    echo "== fuzz_$cible : $secondes s"
  else
    echo "== fuzz_$cible : régression, puis ${executions_ci[$cible]} exécutions (graine $GRAINE)"
  fi
  lancer "$cible" &
done
wait

echo
printf '%-18s %10s %12s %8s  %s\n' cible "exéc./s" "exécutions" corpus résultat
echo "--------------------------------------------------------------------------"
echecs=0
for cible in "${cibles[@]}"; do
  journal=$build/journaux/$cible.log
  code=$(cat "$build/journaux/$cible.code" 2>/dev/null || echo "?")
  vitesse=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$journal" | tail -1)
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal" | tail -1)
  taille=$(find "$build/corpus/$cible" "$TESSERA_FUZZ_TMP/corpus-$cible" -type f 2>/dev/null | wc -l)
  mapfile -t fichiers < <(find "$build/trouvailles/$cible" -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  if [ "$code" = 0 ] && [ ${#fichiers[@]} -eq 0 ]; then
    resultat="rien trouvé"
  else
    echecs=$((echecs + 1))
    if [ -f "$build/journaux/$cible.etape" ]; then
      resultat="RÉGRESSION (code $code)"
    else
      resultat="TROUVAILLE (code $code)"
    fi
  fi
  printf '%-18s %10s %12s %8s  %s\n' "$cible" "${vitesse:-?}" "${executions:-?}" "$taille" "$resultat"
done

if [ $echecs -gt 0 ]; then
  echo
  for cible in "${cibles[@]}"; do
    journal=$build/journaux/$cible.log
    code=$(cat "$build/journaux/$cible.code" 2>/dev/null || echo "?")
    mapfile -t fichiers < <(find "$build/trouvailles/$cible" -type f \
      \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
    [ "$code" = 0 ] && [ ${#fichiers[@]} -eq 0 ] && continue
    echo "=== fuzz_$cible (journal : $journal)"
    # Ce qui a été trouvé : la propriété violée ou le rapport du sanitizer.
    grep -m1 -E '^== Propriété violée|^==[0-9]+==ERROR|^SUMMARY|runtime error|ERROR: libFuzzer' "$journal" || tail -5 "$journal"
    grep -m1 -E '^SUMMARY' "$journal" || true
    # Les premières lignes de la pile qui appartiennent au programme.
    grep -E '^ +#[0-9]+ .* in .*(/src/model/|/fuzz/fuzz_)' "$journal" | head -6
    for f in "${fichiers[@]}"; do
      echo "Reproduire : $build/bin/fuzz_$cible $f"
      echo "Garder : cp $f $racine/tests/fixtures/fuzz/${prefixe[$cible]}<ce_qu_il_montre>, et un test sur ce fichier"
    done
    echo
  done
  echo "fuzzing : $echecs cible(s) sur ${#cibles[@]} ont trouvé quelque chose ($(($(date +%s) - debut)) s)."
  exit 1
fi
echo
if [ $mode = recherche ]; then
  echo "make fuzz : rien trouvé en ${#cibles[@]} cibles × $secondes s ($(($(date +%s) - debut)) s)."
else
  echo "make fuzz-ci : rien trouvé en ${#cibles[@]} cibles, graine $GRAINE ($(($(date +%s) - debut)) s)."
fi

#!/usr/bin/env bash
# Lance chaque cible de fuzzing (construite dans BUILD/bin) pendant SECONDES
# secondes, deux à la fois, chacune sur son corpus de travail
# (BUILD/corpus/<cible>, complété par les graines de fuzz/corpus/<cible>).
# Les trouvailles vont dans BUILD/trouvailles/<cible>/, les journaux dans
# BUILD/journaux/. Sort en échec si une cible a trouvé un plantage, une fuite,
# un dépassement de temps ou une propriété violée, et dit laquelle.
#
# Usage : fuzz/lancer.sh BUILD SECONDES [CIBLE...]
set -uo pipefail

racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?dossier de construction}" && pwd)
secondes=${2:?durée par cible, en secondes}
shift 2
cibles=("$@")
if [ ${#cibles[@]} -eq 0 ]; then
  cibles=(fichier_global fichier_eleve liste_classe referentiel reglages dates
          import_gep import_siecle_zip import_siecle_xml)
fi
paralleles=${FUZZ_PARALLELES:-2}

# Longueur maximale d'une entrée, selon ce que le lecteur reçoit en vrai.
declare -A longueur=(
  [fichier_global]=65536 [fichier_eleve]=16384 [liste_classe]=65536
  [referentiel]=16384 [reglages]=4096 [dates]=4096
  [import_gep]=16384 [import_siecle_zip]=16384 [import_siecle_xml]=32768
)

symboliseur=$(command -v llvm-symbolizer || true)
export ASAN_OPTIONS="detect_leaks=1:symbolize=1${symboliseur:+:external_symbolizer_path=$symboliseur}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${symboliseur:+:external_symbolizer_path=$symboliseur}"
# Dossiers privés des cibles : tous dans un dossier effacé à la fin, même
# quand une cible s'arrête sur une trouvaille sans faire son ménage.
base_tmp=/dev/shm
[ -w "$base_tmp" ] || base_tmp=${TMPDIR:-/tmp}
TESSERA_FUZZ_TMP=$(mktemp -d "$base_tmp/tessera-fuzz.XXXXXX")
export TESSERA_FUZZ_TMP
trap 'rm -rf "$TESSERA_FUZZ_TMP"' EXIT

mkdir -p "$build/journaux"

lancer() {
  local cible=$1
  local corpus=$build/corpus/$cible
  local trouvailles=$build/trouvailles/$cible
  local dico=$racine/fuzz/dictionnaires/$cible.dict
  rm -rf "$trouvailles"
  mkdir -p "$corpus" "$trouvailles"
  cp -n "$racine/fuzz/corpus/$cible/"* "$corpus/" 2>/dev/null
  local options=(
    -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048
    -max_len="${longueur[$cible]:-65536}" -print_final_stats=1
    -artifact_prefix="$trouvailles/"
  )
  [ -f "$dico" ] && options+=(-dict="$dico")
  "$build/bin/fuzz_$cible" "${options[@]}" "$corpus" >"$build/journaux/$cible.log" 2>&1
  echo $? >"$build/journaux/$cible.code"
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
  echo "== fuzz_$cible : $secondes s"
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
  taille=$(find "$build/corpus/$cible" -type f | wc -l)
  mapfile -t fichiers < <(find "$build/trouvailles/$cible" -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  if [ "$code" = 0 ] && [ ${#fichiers[@]} -eq 0 ]; then
    resultat="rien trouvé"
  else
    echecs=$((echecs + 1))
    resultat="TROUVAILLE (code $code)"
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
    done
    echo
  done
  echo "make fuzz : $echecs cible(s) sur ${#cibles[@]} ont trouvé quelque chose ($(($(date +%s) - debut)) s)."
  exit 1
fi
echo
echo "make fuzz : rien trouvé en ${#cibles[@]} cibles × $secondes s ($(($(date +%s) - debut)) s)."

#!/usr/bin/env bash
# Les couches de src/ : chaque dossier n'inclut que les dossiers qu'il a le
# droit de voir (ceux de dessous). Les bibliothèques se lient de même ; ce
# test empêche qu'une inclusion vers le haut compile quand même.
set -uo pipefail
src=${1:?dossier src}

declare -A permis=(
  [model]=""
  [pages]="model"
  [commun]="model"
  [help]="commun pages model"
  [views]="help commun pages model"
  [exchange]="commun model"
  [workspace]="views exchange help commun pages model"
  [session]="workspace views exchange help commun pages model"
  [app]="session workspace views exchange help commun pages model"
)

echecs=0
for dossier in "${!permis[@]}"; do
  autorises=" $dossier ${permis[$dossier]} "
  while IFS= read -r ligne; do
    fichier=${ligne%%:*}
    inclus=$(sed -E 's/.*#include "([^"]*)".*/\1/' <<<"$ligne")
    case "$inclus" in
      */*) ;;
      version.h|*.moc|ui_*) continue ;;
      *) echo "$fichier : « $inclus » s'écrit avec son dossier"; echecs=$((echecs + 1)); continue ;;
    esac
    cible=${inclus%%/*}
    if [[ "$autorises" != *" $cible "* ]]; then
      echo "$fichier : $dossier n'a pas le droit d'inclure « $inclus »"
      echecs=$((echecs + 1))
    fi
  done < <(grep -Hn '^#include "' "$src/$dossier"/*.h "$src/$dossier"/*.cpp 2>/dev/null)
done
if [ $echecs -gt 0 ]; then
  echo "$echecs inclusion(s) contre les couches"
  exit 1
fi
echo "couches respectées"

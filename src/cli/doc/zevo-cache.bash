# Bash completion of zevo-cache: its commands, each command's options, the
# values of --format, --on-duplicate and --options, folders for DIR and
# --to, files for the archive of warc.
_zevo_cache() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="entries list search save info warc help"
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
    return
  fi
  local command=${COMP_WORDS[1]}
  case $prev in
    --format)
      local formats="tsv csv json"
      [ "$command" = entries ] && formats="tsv json"
      [ "$command" = info ] && formats="text json"
      mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur")
      return
      ;;
    --on-duplicate)
      mapfile -t COMPREPLY < <(compgen -W "overwrite skip rename" -- "$cur")
      return
      ;;
    --hash)
      mapfile -t COMPREPLY < <(compgen -W "sha256 md5" -- "$cur")
      return
      ;;
    --host | --type | --since | --until | --url)
      return
      ;;
    --options)
      # A comma-separated list: the names after the last comma.
      local done=
      [[ $cur == *,* ]] && done=${cur%,*},
      local names="text-internal text-external text-broken media-internal media-external media-broken none"
      mapfile -t COMPREPLY < <(compgen -P "$done" -W "$names" -- "${cur##*,}")
      compopt -o nospace 2>/dev/null
      return
      ;;
    --to)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return
      ;;
  esac
  if [ "$command" = help ]; then
    [ "$COMP_CWORD" -eq 2 ] && mapfile -t COMPREPLY < <(compgen -W "${commands% help}" -- "$cur")
    return
  fi
  if [[ $cur == -* ]]; then
    local options= filters="--host --type --since --until --url"
    case $command in
      entries) options="--stale --missing --format --path --null -0 --hash $filters" ;;
      list) options="--index-only --format --path --null -0 --hash $filters" ;;
      search) options="--format --path --null -0 $filters" ;;
      save) options="--options --short-names --on-duplicate --to $filters" ;;
      info) options="--format" ;;
      warc) options="--index-only $filters" ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$options --help" -- "$cur")
    return
  fi
  # The operands before this one, the options and their values left out.
  local operands=0 i
  for ((i = 2; i < COMP_CWORD; ++i)); do
    case ${COMP_WORDS[i]} in
      --format | --on-duplicate | --options | --to | --hash | --host | --type | --since | --until | --url) ((++i)) ;;
      -*) ;;
      *) ((++operands)) ;;
    esac
  done
  compopt -o filenames 2>/dev/null
  if [ "$operands" -eq 0 ]; then
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
  elif [ "$command" = warc ] && [ "$operands" -eq 1 ]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -F _zevo_cache zevo-cache

# zorbel, then a change to the directory it ended in, as leaving a DOS program did.
# For sh, bash and zsh: add to ~/.bashrc, ~/.zshrc or ~/.profile
#     . /usr/share/zorbel/zorbel.sh
# (the share/zorbel directory of wherever zorbel is installed). With "Return to startup path
# on exit" on, that is the directory zorbel started in.
zorbel() {
    _zorbel_file=$(mktemp "${TMPDIR:-/tmp}/zorbel-cwd.XXXXXX") || return 1
    ZORBEL_CWD_FILE=$_zorbel_file command zorbel "$@"
    _zorbel_status=$?
    # Read whole, with an x behind it, so that a name ending in a line feed survives.
    _zorbel_dir=$(cat -- "$_zorbel_file" && printf x) || _zorbel_dir=x
    _zorbel_dir=${_zorbel_dir%x}
    rm -f -- "$_zorbel_file"
    if [ -n "$_zorbel_dir" ] && [ -d "$_zorbel_dir" ] && [ "$_zorbel_dir" != "$PWD" ]; then
        cd -- "$_zorbel_dir" || _zorbel_status=1
    fi
    unset _zorbel_file _zorbel_dir
    return "$_zorbel_status"
}

# zorbel, then a change to the directory it ended in, as leaving a DOS program did.
# For fish: add to ~/.config/fish/config.fish
#     source /usr/share/zorbel/zorbel.fish
function zorbel --description 'zorbel, then change to the directory it ended in'
    set -l file (mktemp (set -q TMPDIR; and echo $TMPDIR; or echo /tmp)/zorbel-cwd.XXXXXX)
    or return 1
    ZORBEL_CWD_FILE=$file command zorbel $argv
    set -l code $status
    set -l dir (string collect < $file)
    rm -f -- $file
    if test -n "$dir" -a -d "$dir" -a "$dir" != "$PWD"
        cd -- $dir
    end
    return $code
end

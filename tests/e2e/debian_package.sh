# The Debian package: cpack -G DEB in the build folder gives
# fitledger_VERSION_ARCH.deb with the installed files, its run-time
# dependencies worked out from the binaries, ncurses-term recommended, and
# lintian finds no error in it.
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped (tools/deps.sh test)"; exit 77; }
done
out=$(mktemp -d /tmp/fitledger-deb.XXXXXX) || exit 1
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$FITLEDGER_BUILD" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || fail "cpack: $(cat "$out/cpack.log")"
version=$("$FITLEDGER" --version | cut -d' ' -f2)
deb="$out/fitledger_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$out")"

dpkg-deb -c "$deb" >"$out/contents" || fail "dpkg-deb -c failed"
cat "$out/contents"
for f in bin/fitledger lib/fitledger/manual.exe share/fitledger/sample.cht share/fitledger/FITLEDGR.WAY \
    share/man/man1/fitledger.1.gz share/bash-completion/completions/fitledger \
    share/doc/fitledger/copyright share/doc/fitledger/changelog.gz; do
    grep -q " \./usr/$f\$" "$out/contents" || fail "the package lacks /usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in *libncursesw6*libpng16*) ;; *) fail "Depends: $depends" ;; esac
[ "$(dpkg-deb -f "$deb" Recommends)" = ncurses-term ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

lintian --fail-on error "$deb" || fail "lintian found errors"
exit 0

#!/usr/bin/env bash
# Builds the two Debian packages from a Release build (no sanitizer in anything they hold):
#   pkg-cmp04702         pkg-host, the host library, the module and their language files;
#   pkg-cmp04702-server  pkg-appserver and its language files, the systemd unit
#                        pkg-appserver.service, the configuration file
#                        /etc/pkg-cmp04702/appserver.conf (a conffile) and, made by its
#                        postinst, the service's system user pkg-appserver.
# server-gendata, a developer's tool, is in neither. The files that are not built (unit,
# configuration, maintainer scripts, copyright) are in packaging/.
#
# Usage: scripts/package.sh [output folder]          (default: packages/)
# BUILD_DIR names the Release build folder (default build-release); one configured
# before keeps its other settings, so scripts/test.sh packages its Release test build.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-packages}")
build=${BUILD_DIR:-build-release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DENABLE_SANITIZERS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
maintainer="Equipe PKG_CMP04702 <pkg-cmp04702@example.com>"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

# copy <package root> <path under the stage>...: the files, with their folders.
copy() {
  local root=$1 path
  shift
  for path in "$@"; do
    mkdir -p "$root/$(dirname "$path")"
    cp -a "$stage/$path" "$root/$path"
  done
}

# The changelog of a native package: one entry for this version, dated by the last commit.
changelog() {
  local when
  when=$(git log -1 --format=%ct 2>/dev/null || date +%s)
  printf '%s (%s) unstable; urgency=medium\n\n  * Versão %s.\n\n -- %s  %s\n' \
    pkg-cmp04702 "$version" "$version" "$maintainer" "$(date -R -u -d "@$when")"
}

# docs <package root> <package> <files...>: copyright, changelog and the documents, compressed.
docs() {
  local root=$1 package=$2 doc file
  shift 2
  doc=$root/usr/share/doc/$package
  mkdir -p "$doc"
  cp packaging/copyright "$doc/copyright"
  changelog | gzip -9n >"$doc/changelog.gz"
  for file in "$@"; do
    gzip -9n <"$file" >"$doc/$(basename "$file").gz"
  done
}

# Programs and libraries without debugging symbols, as dh_strip leaves them; none may
# carry a sanitizer's run time.
strip_binaries() {
  local file
  while IFS= read -r -d '' file; do
    file -b "$file" | grep -q '^ELF' || continue
    if readelf -d "$file" | grep -Eq 'lib(a|ub|t|l)san'; then
      echo "$file usa um sanitizer: o pacote se faz de um build sem sanitizer" >&2
      exit 1
    fi
    strip --remove-section=.comment --remove-section=.note --strip-unneeded "$file"
  done < <(find "$1" -type f -print0)
}

# The shared libraries the package's programs need, as Depends (dpkg-shlibdeps); the
# host library inside the package is its own.
shlib_depends() {
  local root=$1 dir=$work/shlibs files
  mkdir -p "$dir/debian"
  printf 'Source: pkg-cmp04702\n\nPackage: %s\nArchitecture: any\n' "$(basename "$root")" >"$dir/debian/control"
  mapfile -t files < <(find "$root" -type f \( -perm -u+x -o -name '*.so*' \) -exec sh -c 'file -b "$1" | grep -q ^ELF' _ {} \; -print)
  (cd "$dir" && dpkg-shlibdeps -O -S"$root" -l"$root/usr/lib" "${files[@]}" 2>/dev/null) \
    | sed -n 's/^shlibs:Depends=//p'
}

# deb <package root> <Depends> <Description synopsis> <extended description>: control,
# md5sums and the .deb, owned by root.
deb() {
  local root=$1 depends=$2 synopsis=$3 extended=$4 package
  package=$(basename "$root")
  strip_binaries "$root"
  depends="$(shlib_depends "$root"), $depends"
  find "$root" -type d -exec chmod 755 {} +
  mkdir -p "$root/DEBIAN"
  {
    echo "Package: $package"
    echo "Version: $version"
    echo "Architecture: $arch"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)"
    echo "Depends: $depends"
    echo "Section: misc"
    echo "Priority: optional"
    echo "Description: $synopsis"
    fold -s -w 78 <<<"$extended" | sed 's/ *$//; s/^/ /'
  } >"$root/DEBIAN/control"
  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) \
    >"$root/DEBIAN/md5sums"
  chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
  mkdir -p "$out"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$out/${package}_${version}_${arch}.deb" >/dev/null
}

host=$work/pkg-cmp04702
copy "$host" usr/bin/pkg-host usr/lib/pkg-cmp04702 usr/share/pkg-cmp04702
for lib in "$stage"/usr/lib/libhostlib.so*; do copy "$host" "usr/lib/$(basename "$lib")"; done
docs "$host" pkg-cmp04702 README.md docs/module.md docs/server.md
# The host library sits in the linker's public folder: ldconfig runs after install and removal.
echo "activate-noawait ldconfig" >"$work/triggers"
install -D -m 644 "$work/triggers" "$host/DEBIAN/triggers"
deb "$host" "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, qt6-translations-l10n" \
  "purchasing system: automatic registration of suppliers per branch" \
  "pkg-host opens the database (SQLite with sample data, or PostgreSQL with a shared application server) and loads the PKG_CMP04702 module, whose screen registers, in one server operation, which suppliers serve which branches. With --server it works against pkg-appserver (package pkg-cmp04702-server)."

server=$work/pkg-cmp04702-server
copy "$server" usr/bin/pkg-appserver
install -d "$server/usr/share/pkg-cmp04702-server/translations"
cp "$stage"/usr/share/pkg-cmp04702/translations/{appserver,contracts}_en.qm "$server/usr/share/pkg-cmp04702-server/translations/"
install -D -m 644 packaging/pkg-appserver.service "$server/lib/systemd/system/pkg-appserver.service"
install -D -m 644 packaging/appserver.conf "$server/etc/pkg-cmp04702/appserver.conf"
docs "$server" pkg-cmp04702-server docs/server.md
install -D -m 644 packaging/appserver.conf "$server/usr/share/doc/pkg-cmp04702-server/examples/appserver.conf"
install -m 644 packaging/nginx-pkg-appserver.conf "$server/usr/share/doc/pkg-cmp04702-server/examples/"
install -d "$server/DEBIAN"
install -m 755 packaging/server/postinst packaging/server/prerm packaging/server/postrm "$server/DEBIAN/"
echo /etc/pkg-cmp04702/appserver.conf >"$server/DEBIAN/conffiles"
chmod 644 "$server/DEBIAN/conffiles"
deb "$server" "libqt6sql6-sqlite, libqt6sql6-psql, adduser" \
  "application server over HTTP for pkg-host (many users)" \
  "pkg-appserver serves many pkg-host programs over HTTP or HTTPS, on SQLite or PostgreSQL, with logged-in users. It runs as the systemd service pkg-appserver.service, under its own system user, configured in /etc/pkg-cmp04702/appserver.conf."

for package in "$out"/*_"$version"_"$arch".deb; do
  echo "$package"
done

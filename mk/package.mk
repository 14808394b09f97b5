# Installing and packaging: `make install` (PREFIX and DESTDIR as usual) and
# `make package` (a .deb built as a distribution builds it, in its own
# PACKAGE_BUILD tree), with the tools that check both in `make test`.
PACKAGE_PACKAGES := $(RUN_PACKAGES) libcairo2-dev dpkg-dev file
PACKAGES += desktop-file-utils appstream lintian man-db groff-base devscripts

PREFIX ?= /usr/local
DESTDIR ?=
PACKAGE_BUILD ?= build-package

.PHONY: install package deps-package

deps-package:
	$(call install-missing,$(PACKAGE_PACKAGES))

install: deps-package build
	DESTDIR="$(if $(DESTDIR),$(abspath $(DESTDIR)))" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: deps-package
	@deb=$$(packaging/build_package.sh . $(PACKAGE_BUILD) $(JOBS) $(CMAKE_OPTIONS) | tail -1) && \
	  echo "The package is $$deb"

# Installing and packaging: `make install` (PREFIX and DESTDIR as usual) and
# `make package` (a .deb in the build folder), with the tools that check the
# installed files in `make test`.
PACKAGES += desktop-file-utils appstream lintian man-db groff-base dpkg-dev file

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: install package

install: build
	DESTDIR="$(if $(DESTDIR),$(abspath $(DESTDIR)))" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB
	@echo "The package is in $(BUILD)/: $$(cd $(BUILD) && ls sarvelina_*.deb)"

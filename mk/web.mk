# The browser program: `make web` builds build-web/site/ (index.html, its
# script and its wasm) and build-web/sarvelina-offline.html, and prints the
# size of what the page loads; `make serve` serves the site on 127.0.0.1
# (PORT=8000 unless given; HOST=0.0.0.0 serves every network this machine is
# on). The browser test in tests/ builds the same in its own build folder.
WEB_BUILD ?= build-web
PORT      ?= 8000
HOST      ?= 127.0.0.1
# The font table is made by a program built for this machine (g++). Some
# Node.js builds bring npm with them and refuse Debian's npm package.
WEB_PACKAGES := cmake make g++ emscripten node-acorn nodejs $(if $(shell command -v npm),,npm)
# The browser test drives Chromium; the analysis panel's test reads its printed pages.
PACKAGES     += chromium poppler-utils

.PHONY: web serve deps-web

deps-web:
	$(call install-missing,$(WEB_PACKAGES))

web: deps-web
	@tools/web/build.sh $(WEB_BUILD) $(JOBS)

serve: web
	@node tools/web/serve.mjs $(WEB_BUILD)/site $(PORT) $(HOST)

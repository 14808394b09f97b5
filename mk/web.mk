# The browser program: `make web` builds build-web/site/ (index.html, its
# script and its wasm) and build-web/sarvelina-offline.html, and prints the
# size of what the page loads; `make serve` serves the site on 127.0.0.1
# (PORT=8000 unless given). The browser test in tests/ builds the same.
WEB_BUILD ?= build-web
PORT      ?= 8000
PACKAGES  += emscripten node-acorn chromium nodejs
# The analysis panel's test reads its printed pages.
PACKAGES  += poppler-utils
# Some Node.js builds bring npm with them and refuse Debian's npm package.
PACKAGES  += $(if $(shell command -v npm),,npm)

.PHONY: web serve

web: deps
	@tools/web/build.sh $(WEB_BUILD) $(JOBS)

serve: web
	@node tools/web/serve.mjs $(WEB_BUILD)/site $(PORT)

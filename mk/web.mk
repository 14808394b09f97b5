# The browser program: `make web` builds build-web/site/ (index.html, its
# script and its wasm) and build-web/sarvelina-offline.html; `make serve`
# serves the site on 127.0.0.1 (PORT=8000 unless given).
WEB_BUILD ?= build-web
PORT      ?= 8000
PACKAGES  += emscripten node-acorn chromium nodejs
# Some Node.js builds bring npm with them and refuse Debian's npm package.
PACKAGES  += $(if $(shell command -v npm),,npm)

# Emscripten's own tools run on node and need Debian's node modules; node 20's
# built-in fetch breaks this Emscripten's loader when it runs under node.
WEB_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: web serve

web: deps
	@$(WEB_ENV) tools/web/build.sh $(WEB_BUILD) $(JOBS)

serve: web
	@node tools/web/serve.mjs $(WEB_BUILD)/site $(PORT)

# Set-up on a fresh Debian 12 machine, after `apt-get install make git`:
# `make run` opens the window, `make test` runs every test, `make web` builds
# the browser page, `make package` the Debian package. Each command installs
# the Debian packages it needs, and no more, when run as root; otherwise it
# prints the one apt-get line that is needed.
# The build's own makes, started by CMake, need not say where they are.
MAKEFLAGS += --no-print-directory
BUILD    ?= build
JOBS     ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error (.ci/run sets it).
WERROR   ?= OFF
# Extra CMake options for every configure, e.g. a distributor's addresses:
#   make package CMAKE_OPTIONS='-DSARVELINA_HOMEPAGE=https://…'
CMAKE_OPTIONS ?=

# What building and opening the window needs.
RUN_PACKAGES := cmake g++ make pkg-config libpng-dev libsdl2-dev
# What `make test` needs on top of what the other commands need; each front
# end and tool in mk/ adds its own packages and targets.
PACKAGES := libgtest-dev libbenchmark-dev xvfb xdotool x11-apps

.PHONY: all deps deps-run deps-test configure configure-test build test-build run test bench clean

include $(sort $(wildcard mk/*.mk))

TEST_PACKAGES = $(RUN_PACKAGES) $(WEB_PACKAGES) $(PACKAGE_PACKAGES) $(PACKAGES)

# $(call install-missing,PACKAGES): installs the missing ones as root, or
# prints the line that would, with sudo where there is sudo.
define install-missing
@missing=""; \
for p in $(sort $(1)); do \
  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
  if [ "$$(id -u)" = 0 ]; then \
    echo "Installing:$$missing"; \
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
  else \
    echo "Some Debian packages are missing. Install them with:"; \
    if command -v sudo >/dev/null; then as="sudo "; else as="as root: "; fi; \
    echo "  $${as}apt-get install --no-install-recommends$$missing"; \
    exit 1; \
  fi; \
fi
endef

all: build

deps-run:
	$(call install-missing,$(RUN_PACKAGES))
deps-test:
	$(call install-missing,$(TEST_PACKAGES))
# Everything any command here needs.
deps: deps-test

# The tests and benchmarks are built where their packages are; `make test`
# asks for them, so that a build first configured by `make run` gains them.
configure: deps-run
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSARVELINA_WERROR=$(WERROR) $(CMAKE_OPTIONS) >/dev/null
configure-test: deps-test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSARVELINA_TESTS=ON -DSARVELINA_BENCH=ON \
	  -DSARVELINA_WERROR=$(WERROR) $(CMAKE_OPTIONS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)
test-build: configure-test
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display (a server, a container) the window cannot open, so the
# runner takes a tour of the screens and says where the pictures are. Only
# the program that runs is built.
run: configure
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  cmake --build $(BUILD) -j $(JOBS) --target sarvelina && ./$(BUILD)/sarvelina; \
	else \
	  cmake --build $(BUILD) -j $(JOBS) --target sarvelina-script && \
	  echo "No display found: touring the screens with the headless runner instead." && \
	  tools/tour.sh $(BUILD) $(BUILD)/tour; \
	fi

# CTest shows a skipped test's name alone; its one line of why follows here.
test: test-build
	@status=0; ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || status=$$?; \
	sed -n 's/^SKIP\(PED\)\{0,1\}: /Skipped: /p' $(BUILD)/Testing/Temporary/LastTest.log; \
	exit $$status

bench: test-build
	./$(BUILD)/sarvelina-bench

clean:
	rm -rf $(BUILD)

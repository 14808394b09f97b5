# Set-up on a fresh Debian 12 machine: `make run` opens the window, `make test`
# runs every test. Missing Debian packages are installed when run as root;
# otherwise the one apt-get line that is needed is printed.
BUILD    ?= build
JOBS     ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error (.ci/run sets it).
WERROR   ?= OFF
PACKAGES := cmake g++ make pkg-config libgtest-dev libbenchmark-dev libpng-dev \
            libsdl2-dev xvfb xdotool x11-apps

.PHONY: all deps configure build run test bench clean

# Each front end and tool adds its own packages and targets in mk/.
include $(sort $(wildcard mk/*.mk))

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Some packages are missing. Install them with:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSARVELINA_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display (a server, a container) the window cannot open, so the
# runner takes a tour of the screens and says where the pictures are.
run: build
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  ./$(BUILD)/sarvelina; \
	else \
	  echo "No display found: touring the screens with the headless runner instead."; \
	  tools/tour.sh $(BUILD) $(BUILD)/tour; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/sarvelina-bench

clean:
	rm -rf $(BUILD)
